/*
 * Checks the rules on the one global Board: where a piece lands, which stores are refused, when
 * the field counts as full, and what laying the floor and clearing leave behind. Expected boards
 * come from NewGameBoard, FullField and byte numbers written out by hand, and are compared whole,
 * so a stray write to any of the 49 bytes shows. The FreshBoard tests start from a new game and
 * reset or assign Board between cases, while the LayFloor tests fill it themselves.
 */
#include "Board.h"
#include "FindFour.h"
#include "TestBoard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace testboard;

namespace {

constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

// Every cell of rows 1 to 6 occupied by a mix of both players that depends on the pattern.
TBoard FullField(int pattern)
{
    // Starting from a new game keeps the floor bytes 42 to 48 at 3; BoardFull reads them too, so a
    // zero there would spoil the full board.
    TBoard board = NewGameBoard();
    for (int byte = 0; byte < 42; ++byte) {
        // Pattern 0 is all player 1, 1 all player 2, 2 a checkerboard, and any other number an
        // irregular mix. In that mix byte 2 gives 74 / 11 = 6, divisible by 3, so player 1; byte 3
        // gives 10, so player 2.
        const bool first = pattern == 0 ? true
                         : pattern == 1 ? false
                         : pattern == 2 ? (byte / 7 + byte % 7) % 2 == 0
                                        : (byte * 37 / 11) % 3 == 0;
        board[byte] = first ? 1 : 2;
    }
    return board;
}

// Must match the cases in FullField: a higher count would only repeat the last mix.
constexpr int FullFieldPatterns = 4;

} // namespace

static_assert(sizeof(TBoard) == 49, "the board is 49 bytes without gaps");

TEST_F(FreshBoard, EachCellIsTheByteOfItsRowAndColumn)
{
    for (int row = 1; row <= 6; ++row)
        for (int column = 1; column <= 7; ++column) {
            SCOPED_TRACE("cell (" + std::to_string(row) + "," + std::to_string(column) + ")");

            // A piece written into the byte alone stops exactly that column's landing scan there.
            Reset();
            // For cell (3,5) this is byte 18: column 5 must then land in row 2 and the other
            // columns in row 6. A piece in row 1 leaves landing row 0, which means no room.
            Board[7 * (row - 1) + (column - 1)] = 1;
            for (int c = 1; c <= 7; ++c)
                EXPECT_EQ(LandingRow(c), c == column ? row - 1 : 6) << "column " << c;

            // Storing into the cell writes that byte and no other.
            Reset();
            TBoard expected = NewGameBoard();
            expected[7 * (row - 1) + (column - 1)] = 2;
            EXPECT_TRUE(StorePiece(row, column, 2));
            EXPECT_EQ(Board, expected);
        }
}

TEST(LayFloor, FillsRowSevenWithFloorAndTouchesNothingElse)
{
    // The field gets a repeating 0, 1, 2 while the floor bytes stay 0, so both a missed floor byte
    // and a changed field byte show up.
    TBoard before{};
    for (int byte = 0; byte < 42; ++byte)
        before[byte] = static_cast<std::uint8_t>(byte % 3);

    for (const TBoard& start : {TBoard{}, before}) {
        Board = start;
        LayFloor();
        TBoard expected = start;
        for (int byte = 42; byte < 49; ++byte)
            expected[byte] = 3;
        EXPECT_EQ(Board, expected);
    }
}

TEST(LayFloor, StartUpGivesAnEmptyFieldOnTheFloor)
{
    // This test has no fixture, so Board may still hold what an earlier test left.
    Board.fill(0); // as at program start
    LayFloor();

    EXPECT_EQ(Board, NewGameBoard());
    for (int column = 1; column <= 7; ++column)
        EXPECT_EQ(LandingRow(column), 6) << "column " << column;
    EXPECT_FALSE(BoardFull(Board));
    EXPECT_FALSE(FindFour(1));
    EXPECT_FALSE(FindFour(2));
}

TEST_F(FreshBoard, SixDropsFillAColumnFromTheBottomAndTheSeventhFindsItFull)
{
    for (int column = 1; column <= 7; ++column) {
        SCOPED_TRACE("column " + std::to_string(column));
        Reset();
        for (int drop = 1; drop <= 6; ++drop) {
            // The row found here is the one stored into, so each drop depends on the one before:
            // drop 1 lands in row 6 and drop 6 in row 1.
            const int row = LandingRow(column);
            EXPECT_EQ(row, 7 - drop) << "drop " << drop;
            EXPECT_TRUE(StorePiece(row, column, drop % 2 == 1 ? 1 : 2));
            for (int other = 1; other <= 7; ++other) {
                if (other != column) {
                    EXPECT_EQ(LandingRow(other), 6) << "column " << other << " after drop " << drop;
                }
            }
        }
        // The copy shows that asking a full column for its landing row changes nothing.
        const TBoard full = Board;
        EXPECT_EQ(LandingRow(column), 0);
        EXPECT_EQ(Board, full);
    }
}

TEST_F(FreshBoard, ColumnsLandIndependentlyOfEachOther)
{
    // Pieces per column, columns 1 to 7.
    const std::vector<std::vector<int>> stacks{
        {0, 6, 3, 1, 5, 2, 4},
        {6, 0, 6, 0, 6, 0, 6},
        {1, 2, 3, 4, 5, 6, 0},
    };
    for (const std::vector<int>& heights : stacks) {
        Reset();
        std::uint8_t player = 1;
        for (int column = 1; column <= 7; ++column)
            for (int piece = 0; piece < heights[column - 1]; ++piece) {
                // An assertion rather than an expectation, because one refused piece would make
                // the heights checked below meaningless.
                ASSERT_TRUE(StorePiece(LandingRow(column), column, player));
                player = Other(player);
            }
        for (int column = 1; column <= 7; ++column)
            EXPECT_EQ(LandingRow(column), 6 - heights[column - 1])
                << "column " << column << " holding " << heights[column - 1];
    }
}

TEST(ValidColumn, BoundsTheColumnFromAboveOnly)
{
    // Zero and negative numbers count as valid here, so a true result alone does not prove that a
    // column lies on the field.
    const struct {
        std::int32_t n;
        bool valid;
    } cases[]{
        {1, true},  {7, true},  {8, false},        {9, false},
        {0, true},  {-1, true}, {Int32Max, false}, {Int32Min, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValidColumn(c.n), c.valid) << "n = " << c.n;
}

TEST_F(FreshBoard, ColumnOutsideTheFieldHasNoLandingRowAndTakesNoPiece)
{
    const int badColumns[]{0, -1, 8, Int32Min, Int32Max};
    // On the empty board a refusal cannot be blamed on an occupied cell, and on the full one a
    // stray write would replace a piece.
    for (const TBoard& start : {NewGameBoard(), FullField(2)}) {
        Board = start;
        for (int column : badColumns) {
            SCOPED_TRACE("column " + std::to_string(column));
            EXPECT_EQ(LandingRow(column), 0);
            for (int row = 1; row <= 6; ++row)
                EXPECT_FALSE(StorePiece(row, column, 1)) << "row " << row;
            EXPECT_EQ(Board, start);
        }
    }
}

TEST_F(FreshBoard, RowOutsideTheFieldTakesNoPiece)
{
    // Row 7 is the floor: a piece there would lift a column's floor off the board's bottom.
    const int badRows[]{0, -1, 7, 8, Int32Min, Int32Max};
    // No reset is needed between cases: each must leave the new game's board untouched, and that
    // is checked every time.
    for (int row : badRows)
        for (int column = 1; column <= 7; ++column) {
            EXPECT_FALSE(StorePiece(row, column, 2)) << "row " << row << ", column " << column;
            EXPECT_EQ(Board, NewGameBoard()) << "row " << row << ", column " << column;
        }
}

TEST_F(FreshBoard, BoardWithOneEmptyCellIsNotFull)
{
    for (int pattern = 0; pattern < FullFieldPatterns; ++pattern)
        for (int byte = 0; byte < 42; ++byte) {
            // Rebuilt for every byte so that the board has exactly one hole; byte 17, for
            // instance, empties cell (3,4).
            Board = FullField(pattern);
            Put(CellOfByte(byte), 0);
            EXPECT_FALSE(BoardFull(Board))
                << "pattern " << pattern << ", empty cell " << Describe({CellOfByte(byte)});
        }
}

TEST_F(FreshBoard, BoardIsFullWhenAllFortyTwoCellsAreOccupiedWhateverTheMix)
{
    for (int pattern = 0; pattern < FullFieldPatterns; ++pattern) {
        Board = FullField(pattern);
        EXPECT_TRUE(BoardFull(Board)) << "pattern " << pattern;
    }
}

TEST_F(FreshBoard, BoardFullTestsTheBoardItIsGivenAllFortyNineBytes)
{
    // The global board stays empty: only the argument may decide.
    EXPECT_TRUE(BoardFull(FullField(2)));

    // A floor byte of 0 counts like any other empty byte.
    for (int byte = 42; byte < 49; ++byte) {
        TBoard board = FullField(2);
        board[byte] = 0;
        EXPECT_FALSE(BoardFull(board)) << "byte " << byte;
    }
}

TEST_F(FreshBoard, ClearBoardEmptiesTheFieldAndKeepsTheFloor)
{
    TBoard partial = NewGameBoard();
    partial[Byte(6, 1)] = 1;
    partial[Byte(6, 4)] = 2;
    partial[Byte(5, 4)] = 1;

    // The new game's board is among the starts because clearing an already empty field must also
    // leave the floor in place.
    for (const TBoard& start : {FullField(0), FullField(2), partial, NewGameBoard()}) {
        Board = start;
        ClearBoard();
        EXPECT_EQ(Board, NewGameBoard());
        for (int column = 1; column <= 7; ++column)
            EXPECT_EQ(LandingRow(column), 6) << "column " << column;
        EXPECT_FALSE(BoardFull(Board));
    }
}
