#include "FindFour.h"

#include "Board.h"

namespace {

// Walks one line from (row, column) in the direction (rowStep, columnStep) until it leaves the
// playing field, counting the player's pieces in a row. A run never carries over to another line.
bool LineHasFour(std::uint8_t player, int row, int column, int rowStep, int columnStep)
{
    int run = 0;
    for (; row >= 1 && row <= BoardRows && IsColumn(column); row += rowStep, column += columnStep) {
        run = Board[CellIndex(row, column)] == player ? run + 1 : 0;
        if (run == 4)
            return true;
    }
    return false;
}

} // namespace

bool FindFour(std::uint8_t player)
{
    for (int column = 1; column <= BoardColumns; ++column)
        if (LineHasFour(player, 1, column, +1, 0))
            return true;
    for (int row = 1; row <= BoardRows; ++row)
        if (LineHasFour(player, row, 1, 0, +1))
            return true;
    // Every diagonal four has its lower left end in rows 4 to 6 (rising) or its upper left end
    // in rows 1 to 3 (falling), columns 1 to 4; the line that starts there holds it.
    for (int row = 4; row <= 6; ++row)
        for (int column = 1; column <= 4; ++column)
            if (LineHasFour(player, row, column, -1, +1))
                return true;
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 4; ++column)
            if (LineHasFour(player, row, column, +1, +1))
                return true;
    return false;
}
