#pragma once

// Boards the benchmarks play on, drawn row by row from the top: '.' empty, 'R' red (1),
// 'Y' yellow (2). The floor row is laid underneath.

#include "Board.h"

#include <array>
#include <string_view>

inline TBoard BoardFrom(const std::array<std::string_view, BoardRows>& rows)
{
    TBoard board{};
    for (int row = 1; row <= BoardRows; ++row) {
        for (int column = 1; column <= BoardColumns; ++column) {
            const char cell = rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
            board[CellIndex(row, column)] = cell == 'R' ? Player1 : cell == 'Y' ? Player2 : Empty;
        }
    }
    for (int column = 1; column <= BoardColumns; ++column)
        board[CellIndex(FloorRow, column)] = Floor;
    return board;
}

inline const TBoard EmptyBoard = BoardFrom({".......", ".......", ".......", ".......", ".......", "......."});

// Full, and nobody has four: every line is scanned to its end. Rows alternate RRYYRRY and
// YYRRYYR, so no run of either colour is longer than two in any direction.
inline const TBoard DrawnBoard = BoardFrom({
    "RRYYRRY",
    "YYRRYYR",
    "RRYYRRY",
    "YYRRYYR",
    "RRYYRRY",
    "YYRRYYR",
});

// The columns of a whole game, red first, that ends on DrawnBoard. No position on the way holds a
// four, because the final one does not.
inline constexpr std::array<int, 42> DrawnGame = {3, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4,
                                                  4, 4, 4, 7, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7};
