// The rules against a plain reference on many random boards. The reference looks at every cell
// and every direction on its own copy of the field, so it shares no line list, no run counter and
// no index arithmetic with the rules.

#include "Board.h"
#include "FindFour.h"
#include "TestBoard.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace {

using Field = std::array<std::array<std::uint8_t, 7>, 6>; // [row - 1][column - 1]

Field CopyField()
{
    Field field{};
    int byte = 0;
    for (auto& row : field)
        for (auto& cell : row)
            cell = Board[byte++];
    return field;
}

bool ReferenceFour(const Field& field, std::uint8_t player)
{
    constexpr int steps[4][2]{{1, 0}, {0, 1}, {-1, 1}, {1, 1}};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c)
            for (const auto& step : steps) {
                int inLine = 0;
                for (int i = 0; i < 4; ++i) {
                    const int rr = r + i * step[0];
                    const int cc = c + i * step[1];
                    if (rr < 0 || rr >= 6 || cc < 0 || cc >= 7 || field[rr][cc] != player)
                        break;
                    ++inLine;
                }
                if (inLine == 4)
                    return true;
            }
    return false;
}

// The number of empty cells above the column's top piece, all six when it has none.
int ReferenceLanding(const Field& field, int column)
{
    for (int r = 0; r < 6; ++r)
        if (field[r][column - 1] != 0)
            return r;
    return 6;
}

bool ReferenceFull(const Field& field)
{
    for (const auto& row : field)
        for (std::uint8_t cell : row)
            if (cell == 0)
                return false;
    return true;
}

std::string Show(const TBoard& board)
{
    std::string text = "\n";
    for (int byte = 0; byte < 49; ++byte) {
        text += static_cast<char>('0' + board[byte]);
        if (byte % 7 == 6)
            text += '\n';
    }
    return text;
}

struct Seen {
    int four[2][2]{};  // [player - 1][result]
    int full[2]{};
    int landing[7]{};  // by landing row
};

// Empty when the rules agree with the reference on the current board, else what differs.
std::string Compare(Seen& seen)
{
    const TBoard before = Board;
    const Field field = CopyField();
    std::string differences;

    for (int column = 1; column <= 7; ++column) {
        const int expected = ReferenceLanding(field, column);
        ++seen.landing[expected];
        const int got = LandingRow(column);
        if (got != expected)
            differences += "LandingRow(" + std::to_string(column) + ") = " + std::to_string(got) +
                           ", reference " + std::to_string(expected) + "; ";
    }
    const bool full = ReferenceFull(field);
    ++seen.full[full];
    if (BoardFull(Board) != full)
        differences += "BoardFull differs from the reference; ";
    for (std::uint8_t player : {std::uint8_t{1}, std::uint8_t{2}}) {
        const bool four = ReferenceFour(field, player);
        ++seen.four[player - 1][four];
        if (FindFour(player) != four)
            differences += "FindFour(" + std::to_string(player) + ") = " + std::to_string(!four) + "; ";
    }
    if (Board != before)
        differences += "the board changed; ";
    return differences;
}

constexpr int BoardsPerKind = 200'000;

} // namespace

TEST_F(FreshBoard, AgreesWithTheReferenceOnRandomBoards)
{
    std::mt19937 random(20240611);
    Seen seen;

    // Positions play can reach: pieces dropped in turn into random columns that have room.
    for (int n = 0; n < BoardsPerKind; ++n) {
        Reset();
        int height[7]{};
        const int moves = static_cast<int>(random() % 43);
        for (int move = 0; move < moves; ++move) {
            int column;
            do
                column = static_cast<int>(random() % 7);
            while (height[column] == 6);
            ++height[column];
            Board[7 * (6 - height[column]) + column] = move % 2 == 0 ? 1 : 2;
        }
        ASSERT_EQ(Compare(seen), "") << "after " << moves << " drops:" << Show(Board);
    }

    // Any contents of the field, holes under pieces included; the share of empty cells varies
    // from board to board so that full boards and sparse ones both come up.
    for (int n = 0; n < BoardsPerKind; ++n) {
        Reset();
        const std::uint32_t emptyEighths = random() % 8;
        for (int byte = 0; byte < 42; ++byte) {
            const std::uint32_t draw = random();
            Board[byte] = draw % 8 < emptyEighths ? 0 : (draw >> 3) % 2 == 0 ? 1 : 2;
        }
        ASSERT_EQ(Compare(seen), "") << "arbitrary field:" << Show(Board);
    }

    // The comparison proves little unless every answer came up often.
    for (int player = 0; player < 2; ++player)
        for (int result = 0; result < 2; ++result)
            EXPECT_GT(seen.four[player][result], 10'000) << "player " << player + 1 << ", result " << result;
    EXPECT_GT(seen.full[0], 10'000);
    EXPECT_GT(seen.full[1], 10'000);
    for (int row = 0; row <= 6; ++row)
        EXPECT_GT(seen.landing[row], 10'000) << "landing row " << row;
}
