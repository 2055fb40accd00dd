#pragma once

// What the rules tests share: a fixture that gives every test the board of a new game, cell
// helpers that write the bytes of Board directly, and the lines of four worked out from the
// board's geometry alone, so the tests never borrow the scan's own list of lines.

#include "Board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testboard {

struct Cell {
    int row;
    int column;
    bool operator==(const Cell&) const = default;
};

// The layout written out by hand rather than through CellIndex, so a wrong CellIndex shows.
constexpr int Byte(int row, int column) { return 7 * (row - 1) + (column - 1); }
constexpr int Byte(Cell cell) { return Byte(cell.row, cell.column); }
constexpr Cell CellOfByte(int byte) { return {byte / 7 + 1, byte % 7 + 1}; }

constexpr bool InField(int row, int column)
{
    return row >= 1 && row <= 6 && column >= 1 && column <= 7;
}

inline std::uint8_t Other(std::uint8_t player) { return player == 1 ? 2 : 1; }

// A new game: rows 1 to 6 empty, the floor laid, and nothing else.
inline TBoard NewGameBoard()
{
    TBoard board{};
    for (int byte = 42; byte < 49; ++byte)
        board[byte] = 3;
    return board;
}

inline void Put(Cell cell, std::uint8_t value) { Board[Byte(cell)] = value; }

inline void PutAll(const std::vector<Cell>& cells, std::uint8_t value)
{
    for (Cell cell : cells)
        Put(cell, value);
}

inline std::string Describe(const std::vector<Cell>& cells)
{
    std::string text;
    for (Cell cell : cells)
        text += "(" + std::to_string(cell.row) + "," + std::to_string(cell.column) + ")";
    return text;
}

struct Direction {
    int rowStep;
    int columnStep;
};

// Down a column, along a row, up to the right, down to the right.
inline constexpr std::array<Direction, 4> Directions{{{1, 0}, {0, 1}, {-1, 1}, {1, 1}}};

using LineOfFour = std::vector<Cell>;

// Every start cell and every direction in which three more cells still fit on the field.
inline std::vector<LineOfFour> AllLinesOfFour()
{
    std::vector<LineOfFour> lines;
    for (Direction d : Directions)
        for (int row = 1; row <= 6; ++row)
            for (int column = 1; column <= 7; ++column)
                if (InField(row + 3 * d.rowStep, column + 3 * d.columnStep)) {
                    LineOfFour line;
                    for (int i = 0; i < 4; ++i)
                        line.push_back({row + i * d.rowStep, column + i * d.columnStep});
                    lines.push_back(line);
                }
    return lines;
}

// Whole lines across the field that hold at least four cells, from edge to edge.
inline std::vector<std::vector<Cell>> AllLongLines()
{
    std::vector<std::vector<Cell>> lines;
    for (Direction d : Directions)
        for (int row = 1; row <= 6; ++row)
            for (int column = 1; column <= 7; ++column) {
                if (InField(row - d.rowStep, column - d.columnStep))
                    continue; // not where this line enters the field
                std::vector<Cell> line;
                for (int r = row, c = column; InField(r, c); r += d.rowStep, c += d.columnStep)
                    line.push_back({r, c});
                if (line.size() >= 4)
                    lines.push_back(line);
            }
    return lines;
}

// True when the cells include all four cells of some line of four.
inline bool HoldsLineOfFour(const std::vector<Cell>& cells)
{
    // The classic algorithms, not std::ranges: the browser build's C++ library lacks the latter.
    const auto has = [&](Cell cell) { return std::find(cells.begin(), cells.end(), cell) != cells.end(); };
    const auto lines = AllLinesOfFour();
    return std::any_of(lines.begin(), lines.end(), [&](const LineOfFour& line) {
        return std::all_of(line.begin(), line.end(), has);
    });
}

} // namespace testboard

// Board is one global for the whole run, so every test starts from a new game whatever the test
// before it left behind: all 49 bytes wiped, then the floor laid.
class FreshBoard : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }

    static void Reset()
    {
        Board.fill(0);
        LayFloor();
    }
};
