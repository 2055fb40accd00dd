// One move from the typed text to its outcome: the number test, every kind of entry for both
// players, and the full column.

#include "WindowFixture.h"

using namespace windowtest;

namespace {

// What sets the two players apart in what they are told.
struct PlayerTexts {
    // Doubles as the value a piece of this player has in the board's cells, which is why it can be
    // stored there directly.
    int number;
    const char* noNumber;
    const char* columnFull;
};
// Messages are compared letter by letter, so the capital G of player 1 and the doubled l of player
// 2 are part of what each must see. One shared text would fail one of the two players.
const PlayerTexts Players[] = {{1, "Geef een getal in!", "Rij vol"}, {2, "geef een getal in!", "Rij voll"}};

const char* const AboveSeven = "Geef een getal in die kleiner is dan 7";
const char* const BelowOne = "Geef een getal in van 1 tot en met 7";

} // namespace

// The body may lack digits: "." and "e5" pass, because a point or a complete exponent is enough,
// while "e", "+" and the empty text fail. Size plays no part either, as "1e5000" passes. A text
// that passes can therefore still fail to become an integer, which the entry cases below cover.
TEST(IsNumber, AcceptsSpacesASignAndADecimalBodyWithAnOptionalExponentAndNothingAfter)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"5", true},        {"+5", true},        {"-5", true},       {"05", true},         {"5.", true},
        {".5", true},       {"2.5", true},       {".", true},        {"+.", true},         {"e5", true},
        {"1E-3", true},     {"1e+3", true},      {"1.e2", true},     {"   3", true},       {"  -.5E10", true},
        {"1e5000", true},   {"99999999999", true},
        {"", false},        {" ", false},        {"+", false},       {"-", false},         {"+-5", false},
        {"--5", false},     {"3 ", false},       {"\t3", false},     {"3a", false},        {"drie", false},
        {"1e", false},      {"1e+", false},      {"e", false},       {"2.5.", false},      {"1,5", false},
        {"1 2", false},     {"5e5e5", false},    {"0x10", false},    {"3\n", false},       {"- 3", false},
        {"1e2.5", false},   {"\xd9\xa3", false},
    };
    // The quotes in the failure text make leading and trailing blanks visible.
    for (const auto& [text, number] : cases)
        EXPECT_EQ(IsNumber(text), number) << "'" << text << "'";
}

namespace {

// The form of the text decides first, then the conversion to an integer, then the range.
// "2147483648" passes the number test but does not convert, so it is NoInteger and not AboveSeven.
enum class Outcome { Placed, NoNumber, AboveSeven, BelowOne, NoInteger };

struct EntryCase {
    const char* name;
    std::string entry;
    Outcome outcome;
    // Read for Placed alone; the other rows hold 0 as a filler.
    int column;  // where a placed piece goes
};

// "1e1" stands for ten and still belongs to NoInteger, since the conversion fails before any range
// is looked at. The largest and smallest 32-bit integers do convert and so reach the range
// messages.
const EntryCase EntryCases[] = {
    {"Empty", "", Outcome::NoNumber, 0},
    {"Seven", "7", Outcome::Placed, 7},
    {"Eight", "8", Outcome::AboveSeven, 0},
    {"LargestInteger", "2147483647", Outcome::AboveSeven, 0},
    {"BeyondTheIntegers", "2147483648", Outcome::NoInteger, 0},
    {"LeadingSpaces", "  3", Outcome::Placed, 3},
    {"PlusSign", "+3", Outcome::Placed, 3},
    {"LeadingZero", "03", Outcome::Placed, 3},
    {"TrailingSpace", "3 ", Outcome::NoNumber, 0},
    {"TrailingLetter", "3a", Outcome::NoNumber, 0},
    {"Word", "drie", Outcome::NoNumber, 0},
    {"Fraction", "2.5", Outcome::NoInteger, 0},
    {"FractionAfterSpaces", "  2.5", Outcome::NoInteger, 0},
    {"WholeFraction", "3.0", Outcome::NoInteger, 0},
    {"Exponent", "1e1", Outcome::NoInteger, 0},
    {"FullStop", ".", Outcome::NoInteger, 0},
    {"MinusOne", "-1", Outcome::BelowOne, 0},
    {"Zero", "0", Outcome::BelowOne, 0},
    {"SmallestInteger", "-2147483648", Outcome::BelowOne, 0},
    {"BeyondTheReals", "1e5000", Outcome::NoInteger, 0},
};

// GoogleTest finds this through the argument's namespace; without it a failure would print the raw
// bytes of the struct.
void PrintTo(const PlayerTexts& player, std::ostream* out) { *out << "player " << player.number; }

class Entries : public WindowTest, public ::testing::WithParamInterface<PlayerTexts> {};

} // namespace

TEST_P(Entries, EachGivesItsOutcome)
{
    const PlayerTexts& player = GetParam();
    const int other = player.number == 1 ? 2 : 1;
    for (const EntryCase& c : EntryCases) {
        SCOPED_TRACE(std::string(c.name) + ": '" + c.entry + "'");
        // Each entry on a window of its own.
        DestroyWindow();
        // Without a fresh window a placed piece would pass the turn and change the board for the
        // entries after it.
        CreateWindow();
        // Player 2 can only move after player 1. The opening piece lies in column 1, which no
        // placed entry uses, so the bottom row is still free in columns 3 and 7 for both players.
        if (player.number == 2)
            Play(1, "1");
        recorder_.Journal.clear();
        const TBoard before = Board;
        EditOf(other)->Text = "x";  // the other player's box is never touched

        Play(player.number, c.entry);

        // The expectation starts as a refused entry: nothing recorded, the board unchanged, the
        // box emptied and the turn kept. Each case below changes only what differs from that.
        Journal journal;
        TBoard board = before;
        std::string text = "";
        int toMove = player.number;
        switch (c.outcome) {
        case Outcome::Placed:
            // The board is one run of rows of seven cells, top row first. Column 3 of the bottom
            // row is 7 * 5 + 3 - 1 = 37.
            board[static_cast<std::size_t>(7 * 5 + c.column - 1)] = static_cast<std::uint8_t>(player.number);
            toMove = other;
            break;
        case Outcome::NoNumber: journal = {Beep(), Message(player.noNumber)}; break;
        case Outcome::AboveSeven: journal = {Beep(), Message(AboveSeven)}; break;
        case Outcome::BelowOne: journal = {Beep(), Message(BelowOne)}; break;
        // The one outcome that leaves the typed text in the box, and the one shown as an error box
        // without a beep.
        case Outcome::NoInteger:
            journal = {ErrorBox("'" + c.entry + "' is not a valid integer value.")};
            text = c.entry;
            break;
        }
        EXPECT_EQ(recorder_.Journal, journal);
        EXPECT_EQ(Describe(Board), Describe(board));
        EXPECT_TRUE(ShapesShow(Board));
        EXPECT_EQ(PlayerToMove(), toMove);
        EXPECT_EQ(EditOf(player.number)->Text.Get(), text);
        EXPECT_EQ(EditOf(other)->Text.Get(), "x");
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, Entries, ::testing::ValuesIn(Players),
                         [](const ::testing::TestParamInfo<PlayerTexts>& info) {
                             // GoogleTest requires unique names made of letters, digits and
                             // underscores; these become Player1 and Player2.
                             return "Player" + std::to_string(info.param.number);
                         });

TEST_F(WindowTest, AFullColumnIsRefusedWithoutABeepKeepingTheTurnAndTheText)
{
    // Six pieces stack up from the bottom row; then the column takes no more.
    PlayColumns({4, 4, 4, 4, 4, 4});
    // The first string is the top row. Red opens at the bottom and the colours alternate upwards,
    // so the full column holds no four in a row.
    const TBoard full = BoardOf({"...Y...", "...R...", "...Y...", "...R...", "...Y...", "...R..."});
    ASSERT_EQ(Describe(Board), Describe(full));
    ASSERT_EQ(recorder_.Journal, Journal{});

    // Both players are refused on the same window: red's corrected move passes the turn, which the
    // first assertion in the loop relies on for yellow.
    for (const PlayerTexts& player : Players) {
        SCOPED_TRACE("player " + std::to_string(player.number));
        ASSERT_EQ(PlayerToMove(), player.number);
        recorder_.Journal.clear();
        const TBoard before = Board;

        Play(player.number, "4");
        EXPECT_EQ(recorder_.Journal, Journal{Message(player.columnFull)});
        EXPECT_EQ(Describe(Board), Describe(before));
        EXPECT_TRUE(ShapesShow(Board));
        EXPECT_EQ(PlayerToMove(), player.number);
        EXPECT_EQ(EditOf(player.number)->Text.Get(), "4");

        // The player corrects the number and the move goes on as usual.
        Play(player.number, "5");
        // The journal has not been cleared since the refusal, so finding the same single message
        // shows that the corrected move added nothing.
        EXPECT_EQ(recorder_.Journal, Journal{Message(player.columnFull)});
        EXPECT_EQ(PlayerToMove(), player.number == 1 ? 2 : 1);
        EXPECT_EQ(EditOf(player.number)->Text.Get(), "");
    }
    // Column 5 holds the two corrected moves, red's below and yellow's on top of it.
    EXPECT_EQ(Describe(Board), Describe(BoardOf({"...Y...", "...R...", "...Y...", "...R...", "...YY..", "...RR.."})));
}

TEST_F(WindowTest, ThePlayerNotToMoveCannotPress)
{
    // An accepted move would empty the box, so the "3" still standing there also shows that no
    // move was made.
    Play(2, "3");
    EXPECT_EQ(recorder_.Journal, Journal{});
    EXPECT_EQ(Describe(Board), Describe(NewGameBoard()));
    EXPECT_EQ(PlayerToMove(), 1);
    EXPECT_EQ(Form1->Edit2->Text.Get(), "3");
}
