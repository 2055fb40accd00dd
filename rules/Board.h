#pragma once

// The board of the game in progress and the operations on it. Plain C++: the window reads the
// board through these functions and nothing here knows of windows, colours or messages.

#include <array>
#include <cstdint>

// Seven rows of seven one-byte cells, row by row: cell (r, c) is byte 7 * (r - 1) + (c - 1).
// Rows 1 (top) to 6 are the playing field; row 7 is the floor, which stops every landing scan
// and makes a full board a board without a zero byte.
using TBoard = std::array<std::uint8_t, 49>;

inline constexpr int BoardRows = 6;     // rows of the playing field
inline constexpr int BoardColumns = 7;
inline constexpr int FloorRow = 7;

enum CellValue : std::uint8_t { Empty = 0, Player1 = 1, Player2 = 2, Floor = 3 };

// One board for the whole run; a new game empties it in place.
extern TBoard Board;

constexpr int CellIndex(int row, int column) { return 7 * (row - 1) + (column - 1); }
constexpr bool IsColumn(int column) { return column >= 1 && column <= BoardColumns; }

// Row 7 becomes floor; run once at start-up, before the first move.
void LayFloor();

// Bounds a typed column from above only: true exactly when n <= 7.
bool ValidColumn(std::int32_t n);

// The row (1 to 6) in which a piece dropped into the column comes to rest, 0 when the column is
// full. A column outside 1 to 7 has no landing row either: 0, and the board is not read.
int LandingRow(int column);

// Writes the player's number into cell (row, column). A cell outside the playing field is left
// alone and false returned, so no caller can write past the 49 bytes.
bool StorePiece(int row, int column, std::uint8_t player);

// Rows 1 to 6 become empty, row by row; the floor stays.
void ClearBoard();

// True exactly when none of the 49 bytes is empty.
bool BoardFull(const TBoard& board);
