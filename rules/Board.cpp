#include "Board.h"

TBoard Board{};

void LayFloor()
{
    for (int column = 1; column <= BoardColumns; ++column)
        Board[CellIndex(FloorRow, column)] = Floor;
}

bool ValidColumn(std::int32_t n)
{
    return n <= BoardColumns;
}

int LandingRow(int column)
{
    if (!IsColumn(column))
        return 0;
    // The floor stops the scan at row 7 at the latest; the bound keeps a board whose floor was
    // never laid inside its 49 bytes as well.
    int row = 0;
    while (row < BoardRows && Board[CellIndex(row + 1, column)] == Empty)
        ++row;
    return row;
}

bool StorePiece(int row, int column, std::uint8_t player)
{
    if (row < 1 || row > BoardRows || !IsColumn(column))
        return false;
    Board[CellIndex(row, column)] = player;
    return true;
}

void ClearBoard()
{
    for (int row = 1; row <= BoardRows; ++row)
        for (int column = 1; column <= BoardColumns; ++column)
            Board[CellIndex(row, column)] = Empty;
}

bool BoardFull(const TBoard& board)
{
    bool full = true;
    for (std::uint8_t cell : board)
        if (cell == Empty)
            full = false;
    return full;
}
