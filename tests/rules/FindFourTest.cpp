/*
 * Checks FindFour against lines worked out from the field's geometry. Put and PutAll write
 * straight into Board, past StorePiece, so pieces may float and each position holds just the cells
 * under test. Most tests run a position once for each player, resetting Board in between, and also
 * ask about the opponent where a false win could hide. Where an arrangement may or may not be a
 * line, HoldsLineOfFour supplies the expected answer.
 */
#include "Board.h"
#include "FindFour.h"
#include "TestBoard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace testboard;

namespace {

constexpr std::uint8_t Players[]{1, 2};

} // namespace

TEST(LinesOfFour, TheGeometryHoldsTwentyOneTwentyFourTwelveAndTwelve)
{
    // Guards the generator below: a wrong one would make the other tests prove little.
    int vertical = 0, horizontal = 0, rising = 0, falling = 0;
    // The step between the first two cells tells a line's direction, and each comparison adds 0 or
    // 1. Down a column there are 3 starting rows in 7 columns, 21 lines; along a row 4 starting
    // columns in 6 rows, 24; each diagonal direction has 3 times 4, 12.
    for (const LineOfFour& line : AllLinesOfFour()) {
        const int dr = line[1].row - line[0].row;
        const int dc = line[1].column - line[0].column;
        vertical += dr == 1 && dc == 0;
        horizontal += dr == 0 && dc == 1;
        rising += dr == -1 && dc == 1;
        falling += dr == 1 && dc == 1;
    }
    EXPECT_EQ(vertical, 21);
    EXPECT_EQ(horizontal, 24);
    EXPECT_EQ(rising, 12);
    EXPECT_EQ(falling, 12);
    // The total equals the sum of the four counts, so no line with some other step slipped in. The
    // 25 long lines are 7 columns, 6 rows and 6 diagonals each way.
    EXPECT_EQ(AllLinesOfFour().size(), 69u);
    EXPECT_EQ(AllLongLines().size(), 25u);
}

TEST_F(FreshBoard, EveryLineOfFourAloneBelongsToItsPlayerOnly)
{
    for (const LineOfFour& line : AllLinesOfFour())
        for (std::uint8_t player : Players) {
            Reset();
            PutAll(line, player);
            EXPECT_TRUE(FindFour(player)) << "player " << int(player) << ": " << Describe(line);
            EXPECT_FALSE(FindFour(Other(player))) << "player " << int(player) << ": " << Describe(line);
        }
}

TEST_F(FreshBoard, ThreeCellsOfALineAreNoFourWhetherTheFourthIsEmptyOrTheOthers)
{
    for (const LineOfFour& line : AllLinesOfFour())
        for (int gap = 0; gap < 4; ++gap)
            for (std::uint8_t player : Players)
                for (std::uint8_t gapValue : {std::uint8_t{0}, Other(player)}) {
                    Reset();
                    PutAll(line, player);
                    // Overwrites one of the four cells just placed. A gap at either end leaves
                    // three in a row, a gap inside splits them. When the gap goes to the opponent,
                    // that player owns a single cell and must not win either.
                    Put(line[gap], gapValue);
                    const std::string trace = "player " + std::to_string(player) + ": " +
                                              Describe(line) + " with cell " + std::to_string(gap) +
                                              " holding " + std::to_string(gapValue);
                    EXPECT_FALSE(FindFour(player)) << trace;
                    EXPECT_FALSE(FindFour(Other(player))) << trace;
                }
}

TEST_F(FreshBoard, NamedPositions)
{
    // Each position is given from one side and played with both colour assignments, so the
    // expected results follow mine and theirs, not players 1 and 2. The storage order cases are
    // neighbours only as bytes: (1,6), (1,7), (2,1), (2,2) are bytes 5 to 8.
    const struct {
        const char* name;
        std::vector<Cell> mine;
        std::vector<Cell> theirs;
        bool mineFour;
        bool theirsFour;
    } cases[]{
        {"empty board", {}, {}, false, false},
        {"three on the floor of a column", {{4, 1}, {5, 1}, {6, 1}}, {{3, 1}}, false, false},
        {"five in the bottom row", {{6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}}, {}, true, false},
        {"six down a column", {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}}, {}, true, false},
        {"seven across the top row",
         {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}}, {}, true, false},
        {"six up the long rising diagonal",
         {{6, 1}, {5, 2}, {4, 3}, {3, 4}, {2, 5}, {1, 6}}, {}, true, false},
        {"five down a falling diagonal", {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}, {}, true, false},
        {"row broken by the other player", {{6, 1}, {6, 2}, {6, 4}, {6, 5}}, {{6, 3}}, false, false},
        {"column broken by the other player", {{1, 7}, {2, 7}, {4, 7}, {5, 7}, {6, 7}}, {{3, 7}},
         false, false},
        {"rising diagonal broken by the other player", {{6, 1}, {5, 2}, {3, 4}, {2, 5}, {1, 6}},
         {{4, 3}}, false, false},
        {"end of one row and start of the next in storage order",
         {{1, 6}, {1, 7}, {2, 1}, {2, 2}}, {}, false, false},
        {"rising diagonal running on in storage order", {{3, 5}, {2, 6}, {1, 7}, {1, 1}}, {}, false,
         false},
        {"end of one rising line walked and start of the next", {{2, 6}, {1, 7}, {5, 4}, {4, 5}}, {},
         false, false},
        {"both players have a four", {{6, 1}, {6, 2}, {6, 3}, {6, 4}}, {{5, 1}, {5, 2}, {5, 3}, {5, 4}},
         true, true},
        {"a four of the other player only", {{6, 1}, {6, 2}, {6, 3}},
         {{3, 7}, {4, 6}, {5, 5}, {6, 4}}, false, true},
    };
    for (const auto& c : cases)
        for (std::uint8_t player : Players) {
            Reset();
            PutAll(c.mine, player);
            PutAll(c.theirs, Other(player));
            EXPECT_EQ(FindFour(player), c.mineFour) << c.name << ", player " << int(player);
            EXPECT_EQ(FindFour(Other(player)), c.theirsFour) << c.name << ", player " << int(player);
        }
}

TEST_F(FreshBoard, FourCellsInStorageOrderCountOnlyWhenTheyFormALine)
{
    // Equal steps through the bytes: 1 along a row, 7 down a column, 8 down to the right and
    // 6 up to the right. Where such a run crosses the edge of the field it is no line at all.
    for (int step : {1, 6, 7, 8})
        for (int first = 0; first + 3 * step < 42; ++first) {
            // The loop bound keeps the last cell on the field. With step 6, bytes 3, 9, 15, 21 are
            // (1,4), (2,3), (3,2), (4,1), a real diagonal, while bytes 0, 6, 12, 18 begin (1,1),
            // (1,7) and are none.
            std::vector<Cell> cells;
            for (int i = 0; i < 4; ++i)
                cells.push_back(CellOfByte(first + i * step));
            // The order of the cells does not matter here, which step 6 relies on: its runs go
            // down to the left, while the generated lines go up to the right.
            const bool isLine = HoldsLineOfFour(cells);
            for (std::uint8_t player : Players) {
                Reset();
                PutAll(cells, player);
                EXPECT_EQ(FindFour(player), isLine) << "player " << int(player) << ": " << Describe(cells);
            }
        }
}

TEST_F(FreshBoard, RunsAcrossTheEndsOfTwoLinesNeverJoin)
{
    // Whatever order a scan walks the lines in, the end of one followed by the start of another
    // must not add up to four.
    const std::vector<std::vector<Cell>> lines = AllLongLines();
    for (const auto& a : lines)
        for (const auto& b : lines) {
            // Both references point into the same vector, so equal addresses mean the same line.
            if (&a == &b)
                continue;
            for (int tail = 1; tail <= 3; ++tail) {
                std::vector<Cell> cells(a.end() - tail, a.end());
                cells.insert(cells.end(), b.begin(), b.begin() + (4 - tail));
                // Worked out, not assumed false, because some joins are real lines: the last three
                // cells of row 6 and the first cell of the diagonal rising from (6,4) make four in
                // a row. Two lines may also share a cell, which leaves fewer than four pieces.
                const bool isLine = HoldsLineOfFour(cells);
                for (std::uint8_t player : Players) {
                    Reset();
                    PutAll(cells, player);
                    EXPECT_EQ(FindFour(player), isLine) << "player " << int(player) << ": " << Describe(cells);
                }
            }
        }
}

TEST_F(FreshBoard, FullBoardWithoutAFourIsNoWinForEitherPlayer)
{
    // Columns alternate, and every second pair of rows swaps the colours: no run longer than two
    // in any direction.
    for (int row = 1; row <= 6; ++row)
        for (int column = 1; column <= 7; ++column)
            Put({row, column}, static_cast<std::uint8_t>(1 + ((column - 1) + (row - 1) / 2) % 2));
    // Rows 1, 2, 5 and 6 read 1212121 and rows 3 and 4 read 2121212.
    ASSERT_TRUE(BoardFull(Board));
    EXPECT_FALSE(FindFour(1));
    EXPECT_FALSE(FindFour(2));

    // Two swapped pieces complete the falling diagonal (1,1) to (4,4) for player 2 only.
    Put({1, 1}, 2);
    // Cells (2,2) and (3,3) already hold 2, so these two ends complete the four. Player 1 only
    // loses pieces and cannot gain one.
    Put({4, 4}, 2);
    ASSERT_TRUE(BoardFull(Board));
    EXPECT_TRUE(FindFour(2));
    EXPECT_FALSE(FindFour(1));
}
