// Whole games: wins, draws, the board that fills with a four, the new-game button, the order of
// the effects inside one move, and a long random game checked after every move.

#include "WindowFixture.h"

#include <random>

using namespace windowtest;

namespace {

const char* const RedWins = "Speler rood heeft gewonnen!!";
const char* const YellowWins = "speler geel heeft gewonnen!";
const char* const Draw = "Niemand heeft gewonnen!!\rHet spel begint op nieuw!!";

int Other(int player) { return player == 1 ? 2 : 1; }

enum class Shows { Nothing, Win, Draw };

struct Step {
    int column;
    Shows shows = Shows::Nothing;
};

// Plays the steps in turn; every one places a piece, so the turn passes after each.
void PlaySteps(DialogRecorder& recorder, const std::vector<Step>& steps)
{
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("move " + std::to_string(i + 1) + " into column " + std::to_string(steps[i].column));
        const int player = PlayerToMove();
        ASSERT_NE(player, 0);
        recorder.Journal.clear();
        Play(player, std::to_string(steps[i].column));
        const Journal expected = steps[i].shows == Shows::Win    ? Journal{Message(player == 1 ? RedWins : YellowWins)}
                                 : steps[i].shows == Shows::Draw ? Journal{Beep(), Message(Draw)}
                                                                 : Journal{};
        EXPECT_EQ(recorder.Journal, expected);
        EXPECT_EQ(PlayerToMove(), Other(player));
        EXPECT_EQ(EditOf(player)->Text.Get(), "");
    }
}

// Gives player 2 the opening of an empty board: player 1 moves, then a new game is asked for.
void LetPlayerTwoOpen()
{
    Play(1, "1");
    Press(Form1->Button3);
}

} // namespace

// ---- wins ----

namespace {

struct WinScenario {
    const char* name;
    std::vector<Step> steps;
    Picture board;
};

constexpr Shows Win = Shows::Win;

const WinScenario WinScenarios[] = {
    {"RedAlongTheBottomRow",
     {{1}, {7}, {2}, {7}, {3}, {7}, {4, Win},
      // The loser moves: nothing; the winner moves: the same four again; and so on.
      {6}, {6, Win}, {6}, {5, Win}},
     {".......", ".......", ".......", ".....YY", ".....RY", "RRRRRYY"}},
    {"YellowAlongTheBottomRow",
     {{1}, {2}, {1}, {3}, {1}, {4}, {7}, {5, Win}, {6}, {6, Win}, {6}, {2, Win}},
     {".......", ".......", ".......", "R....R.", "RY...Y.", "RYYYYRR"}},
    {"RedUpAColumn",
     {{3}, {4}, {3}, {4}, {3}, {4}, {3, Win}},
     {".......", ".......", "..R....", "..RY...", "..RY...", "..RY..."}},
    {"YellowOnARisingDiagonal",
     // Yellow's (6,1), (5,2), (4,3), (3,4); red never gets four in a line.
     {{2}, {1}, {3}, {2}, {3}, {3}, {4}, {5}, {4}, {7}, {4}, {4, Win}},
     {".......", ".......", "...Y...", "..YR...", ".YRR...", "YRRRY.Y"}},
};

void PrintTo(const WinScenario& scenario, std::ostream* out) { *out << scenario.name; }

class WinGame : public WindowTest, public ::testing::WithParamInterface<WinScenario> {};

} // namespace

TEST_P(WinGame, IsAnnouncedToTheWinnerEachTimeTheyMoveAndTheBoardStays)
{
    PlaySteps(recorder_, GetParam().steps);
    EXPECT_EQ(Describe(Board), Describe(BoardOf(GetParam().board)));
    EXPECT_TRUE(ShapesShow(Board));
}

INSTANTIATE_TEST_SUITE_P(Games, WinGame, ::testing::ValuesIn(WinScenarios),
                         [](const ::testing::TestParamInfo<WinScenario>& info) { return info.param.name; });

// ---- draws ----

TEST_F(WindowTest, AFullBoardWithoutFourIsADrawAndTheOtherPlayerOpensTheNewGame)
{
    const std::vector<int> columns = FillingSequence(Ending::Draw);
    for (int opener : {1, 2}) {
        SCOPED_TRACE("player " + std::to_string(opener) + " opens");
        if (opener == 2)
            LetPlayerTwoOpen();
        ASSERT_EQ(PlayerToMove(), opener);
        ASSERT_EQ(Describe(Board), Describe(NewGameBoard()));

        std::vector<Step> steps;
        for (int column : columns)
            steps.push_back({column});
        steps.back().shows = Shows::Draw;
        PlaySteps(recorder_, steps);

        // The filler's opponent opens the new game on an empty, white board.
        EXPECT_EQ(Describe(Board), Describe(NewGameBoard()));
        EXPECT_TRUE(ShapesShow(Board));
        EXPECT_EQ(PlayerToMove(), opener);
    }
}

TEST_F(WindowTest, AfterAWinTheLoserFillingTheBoardGivesTheDraw)
{
    const std::vector<int> columns = FillingSequence(Ending::OpenerWins);
    int wins = 0;
    for (std::size_t i = 0; i + 1 < columns.size(); ++i) {
        SCOPED_TRACE("move " + std::to_string(i + 1));
        const int player = PlayerToMove();
        recorder_.Journal.clear();
        Play(player, std::to_string(columns[i]));
        // Once red has four, every red move announces it; yellow's never do.
        if (!recorder_.Journal.empty()) {
            EXPECT_EQ(player, 1);
            EXPECT_EQ(recorder_.Journal, Journal{Message(RedWins)});
            ++wins;
        } else {
            EXPECT_TRUE(wins == 0 || player == 2) << "red's four stands, yet a red move was not announced";
        }
    }
    EXPECT_GT(wins, 0) << "red won on the way";

    recorder_.Journal.clear();
    Play(2, std::to_string(columns.back()));
    EXPECT_EQ(recorder_.Journal, (Journal{Beep(), Message(Draw)}));
    EXPECT_EQ(Describe(Board), Describe(NewGameBoard()));
    EXPECT_TRUE(ShapesShow(Board));
    EXPECT_EQ(PlayerToMove(), 1);
}

TEST_F(WindowTest, AFourThatFillsTheBoardIsAWinOnlyAndEveryColumnIsThenFull)
{
    const std::vector<int> columns = FillingSequence(Ending::FourFillsBoard);
    std::vector<Step> steps;
    for (int column : columns)
        steps.push_back({column});
    steps.back().shows = Shows::Win;
    PlaySteps(recorder_, steps);
    const TBoard full = Board;
    EXPECT_TRUE(BoardFull(Board));
    EXPECT_TRUE(ShapesShow(Board));

    for (int column = 1; column <= 7; ++column) {
        SCOPED_TRACE("column " + std::to_string(column));
        recorder_.Journal.clear();
        Play(1, std::to_string(column));
        EXPECT_EQ(recorder_.Journal, Journal{Message("Rij vol")});
        EXPECT_EQ(Board, full);
        EXPECT_EQ(PlayerToMove(), 1);
        EXPECT_EQ(Form1->Edit1->Text.Get(), std::to_string(column));
    }

    // Only a new game lets play go on, with the same player to move.
    recorder_.Journal.clear();
    Press(Form1->Button3);
    EXPECT_EQ(Describe(Board), Describe(NewGameBoard()));
    EXPECT_TRUE(ShapesShow(Board));
    EXPECT_EQ(PlayerToMove(), 1);
    PlaySteps(recorder_, {{4}});
}

// ---- the new-game button ----

TEST_F(WindowTest, NewGameEmptiesTheBoardAndLeavesTurnEntriesAndMusicAlone)
{
    Press(Form1->Button4);
    for (int toMove : {2, 1}) {
        SCOPED_TRACE("player " + std::to_string(toMove) + " to move");
        PlayColumns({1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 1});
        ASSERT_EQ(PlayerToMove(), toMove);
        ASSERT_NE(Board, NewGameBoard());
        EditOf(toMove)->Text = "5";  // typed, not yet pressed
        recorder_.Journal.clear();
        const Snapshot before = TakeSnapshot();

        Press(Form1->Button3);
        const Snapshot after = TakeSnapshot();
        EXPECT_EQ(recorder_.Journal, Journal{});
        EXPECT_EQ(Describe(after.board), Describe(NewGameBoard()));
        EXPECT_TRUE(ShapesShow(Board));
        EXPECT_EQ(std::vector<bool>({after.button1, after.edit1, after.button2, after.edit2}),
                  std::vector<bool>({before.button1, before.edit1, before.button2, before.edit2}));
        EXPECT_EQ(std::pair(after.text1, after.text2), std::pair(before.text1, before.text2));
        EXPECT_EQ(after.musicOpen, before.musicOpen);
        EXPECT_EQ(Form1->MediaPlayer1->FileName.Get(), "vrolijk.mp3");

        // Once more on the empty board: nothing a player can see changes.
        Press(Form1->Button3);
        const Snapshot again = TakeSnapshot();
        EXPECT_EQ(recorder_.Journal, Journal{});
        EXPECT_EQ(again.board, after.board);
        EXPECT_EQ(again.colours, after.colours);
        EXPECT_EQ(std::pair(again.text1, again.text2), std::pair(after.text1, after.text2));
        EXPECT_EQ(PlayerToMove(), toMove);
        EditOf(toMove)->Text = "";
    }
}

// ---- the order of the effects inside one move ----

TEST_F(WindowTest, TheWinnersMessageComesAfterThePieceIsPaintedAndBeforeTheTurnPasses)
{
    PlayColumns({1, 7, 2, 7, 3, 7});
    std::vector<Snapshot> atMessage;
    recorder_.OnRecord = [&](const DialogRecord&) { atMessage.push_back(TakeSnapshot()); };
    recorder_.Journal.clear();

    Play(1, "4");

    ASSERT_EQ(recorder_.Journal, Journal{Message(RedWins)});
    ASSERT_EQ(atMessage.size(), 1u);
    const Snapshot& shot = atMessage[0];
    EXPECT_EQ(shot.board[7 * 5 + 3], 1) << "the piece is stored";
    EXPECT_EQ(shot.colours[7 * 5 + 3], clRed) << "the piece is painted";
    EXPECT_EQ(std::vector<bool>({shot.button1, shot.edit1, shot.button2, shot.edit2}),
              std::vector<bool>({true, true, false, false}))
        << "the turn has not passed yet";
    EXPECT_EQ(shot.text1, "4");
    EXPECT_EQ(PlayerToMove(), 2);
    EXPECT_EQ(Form1->Edit1->Text.Get(), "");
}

TEST_F(WindowTest, ADrawShowsTheFullBoardThenEmptiesItThenPassesTheTurnThenEmptiesTheEntry)
{
    const std::vector<int> columns = FillingSequence(Ending::Draw);
    PlayColumns(std::vector<int>(columns.begin(), columns.end() - 1));
    const int filler = PlayerToMove();
    ASSERT_EQ(filler, 2);
    const std::string last = std::to_string(columns.back());

    std::vector<Snapshot> atDialog;
    recorder_.OnRecord = [&](const DialogRecord&) { atDialog.push_back(TakeSnapshot()); };
    // The new-game handler runs from the draw; look at the window as it ends.
    std::vector<Snapshot> afterNewGame;
    const TNotifyEvent newGame = Form1->Button3->OnClick;
    Form1->Button3->OnClick = [&](TObject* sender) {
        newGame(sender);
        afterNewGame.push_back(TakeSnapshot());
    };
    recorder_.Journal.clear();

    Play(filler, last);

    ASSERT_EQ(recorder_.Journal, (Journal{Beep(), Message(Draw)}));
    ASSERT_EQ(atDialog.size(), 2u);
    for (const Snapshot& shot : atDialog) {
        EXPECT_TRUE(BoardFull(shot.board)) << Describe(shot.board);
        for (std::size_t cell = 0; cell < 42; ++cell)
            EXPECT_EQ(shot.colours[cell], ColourOf(shot.board[cell])) << "cell " << cell;
        EXPECT_EQ(std::vector<bool>({shot.button2, shot.edit2, shot.button1, shot.edit1}),
                  std::vector<bool>({true, true, false, false}));
        EXPECT_EQ(shot.text2, last);
    }

    ASSERT_EQ(afterNewGame.size(), 1u) << "the draw runs the new game once";
    const Snapshot& cleared = afterNewGame[0];
    EXPECT_EQ(Describe(cleared.board), Describe(NewGameBoard()));
    EXPECT_EQ(cleared.colours, ShapeColours());
    for (TColor colour : cleared.colours)
        EXPECT_EQ(colour, clWhite);
    EXPECT_EQ(std::vector<bool>({cleared.button2, cleared.edit2, cleared.button1, cleared.edit1}),
              std::vector<bool>({true, true, false, false}))
        << "the turn passes only after the new game";
    EXPECT_EQ(cleared.text2, last) << "the entry is emptied last";

    EXPECT_EQ(PlayerToMove(), 1);
    EXPECT_EQ(Form1->Edit2->Text.Get(), "");
}

// ---- a long random game ----

namespace {

// What the test expects of a move, worked out from the rules of the game alone.
struct Model {
    TBoard board = NewGameBoard();
    int toMove = 1;
    // The victory tune is open from a win until the next new game, and only then.
    bool tuneOpen = false;

    static bool HasFour(const TBoard& board, int player)
    {
        auto at = [&](int row, int column) {
            return row >= 1 && row <= 6 && column >= 1 && column <= 7 &&
                   board[static_cast<std::size_t>(7 * (row - 1) + column - 1)] == player;
        };
        for (int row = 1; row <= 6; ++row)
            for (int column = 1; column <= 7; ++column)
                for (const auto& [dr, dc] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{-1, 1}, std::pair{1, 1}})
                    if (at(row, column) && at(row + dr, column + dc) && at(row + 2 * dr, column + 2 * dc) &&
                        at(row + 3 * dr, column + 3 * dc))
                        return true;
        return false;
    }

    bool Full() const
    {
        for (std::size_t cell = 0; cell < 42; ++cell)
            if (board[cell] == 0)
                return false;
        return true;
    }
};

enum class Kind { Column, NoNumber, AboveSeven, BelowOne, NoInteger };

struct RandomEntry {
    std::string text;
    Kind kind;
};

const std::vector<RandomEntry> OddEntries = {
    {"", Kind::NoNumber},   {"x", Kind::NoNumber},    {"4 ", Kind::NoNumber},  {"8", Kind::AboveSeven},
    {"12", Kind::AboveSeven}, {"0", Kind::BelowOne},  {"-3", Kind::BelowOne},  {"2.5", Kind::NoInteger},
    {"99999999999", Kind::NoInteger}, {" 5", Kind::Column}, {"+2", Kind::Column}, {"07", Kind::Column},
};

// The floor is laid, every field cell is empty or a player's, and no column has a gap.
::testing::AssertionResult BoardInvariantsHold(const TBoard& board)
{
    for (int column = 1; column <= 7; ++column) {
        if (board[static_cast<std::size_t>(42 + column - 1)] != 3)
            return ::testing::AssertionFailure() << "floor missing in column " << column << Describe(board);
        bool stacked = false;
        for (int row = 1; row <= 6; ++row) {
            const int value = board[static_cast<std::size_t>(7 * (row - 1) + column - 1)];
            if (value > 2)
                return ::testing::AssertionFailure() << "value " << value << " in the field" << Describe(board);
            if (stacked && value == 0)
                return ::testing::AssertionFailure() << "a gap in column " << column << Describe(board);
            stacked = stacked || value != 0;
        }
    }
    return ::testing::AssertionSuccess();
}

// The game's whole folder, the tune included: every win plays it and is announced.
using RandomGame = WindowTest;

} // namespace

TEST_F(RandomGame, ThousandsOfMovesKeepBoardShapesAndTurnInStep)
{
    // Random columns almost always make a four long before the board is full, so now and then a
    // new game follows a sequence that fills the board without one.
    const std::vector<int> drawn = FillingSequence(Ending::Draw);
    std::size_t script = drawn.size();
    std::mt19937 random(20260515);
    Model model;
    int placed = 0, wins = 0, draws = 0, refusals = 0;

    for (int move = 0; move < 4000; ++move) {
        const int player = model.toMove;
        const int roll = static_cast<int>(random() % 100);
        recorder_.Journal.clear();
        Journal expected;
        std::string textAfter = EditOf(player)->Text;
        std::string other = EditOf(Other(player))->Text;

        if (roll < 3) {
            // A new game, asked for at any moment.
            Press(Form1->Button3);
            model.board = NewGameBoard();
            model.tuneOpen = false;
            script = random() % 3 == 0 ? 0 : drawn.size();
        } else if (roll < 5) {
            // The player not to move tries to press: nothing happens.
            Play(Other(player), "3");
            other = "3";
        } else {
            RandomEntry entry = roll < 80 ? RandomEntry{std::to_string(random() % 7 + 1), Kind::Column}
                                          : OddEntries[random() % OddEntries.size()];
            if (entry.kind == Kind::Column && script < drawn.size())
                entry.text = std::to_string(drawn[script++]);
            const int column = entry.kind == Kind::Column ? std::stoi(entry.text) : 0;
            Play(player, entry.text);
            textAfter = "";
            switch (entry.kind) {
            case Kind::NoNumber: expected = {Beep(), Message(player == 1 ? "Geef een getal in!" : "geef een getal in!")}; break;
            case Kind::AboveSeven: expected = {Beep(), Message("Geef een getal in die kleiner is dan 7")}; break;
            case Kind::BelowOne: expected = {Beep(), Message("Geef een getal in van 1 tot en met 7")}; break;
            case Kind::NoInteger:
                expected = {ErrorBox("'" + entry.text + "' is not a valid integer value.")};
                textAfter = entry.text;
                break;
            case Kind::Column: {
                int row = 0;
                while (row < 6 && model.board[static_cast<std::size_t>(7 * row + column - 1)] == 0)
                    ++row;
                if (row == 0) {
                    expected = {Message(player == 1 ? "Rij vol" : "Rij voll")};
                    textAfter = entry.text;
                    break;
                }
                model.board[static_cast<std::size_t>(7 * (row - 1) + column - 1)] = static_cast<std::uint8_t>(player);
                ++placed;
                if (Model::HasFour(model.board, player)) {
                    ++wins;
                    expected = {Message(player == 1 ? RedWins : YellowWins)};
                    model.tuneOpen = true;
                } else if (model.Full()) {
                    ++draws;
                    expected = {Beep(), Message(Draw)};
                    model.board = NewGameBoard();
                    model.tuneOpen = false;
                }
                model.toMove = Other(player);
                break;
            }
            }
            if (entry.kind != Kind::Column)
                ++refusals;
        }

        SCOPED_TRACE("move " + std::to_string(move) + " by player " + std::to_string(player));
        ASSERT_EQ(recorder_.Journal, expected);
        ASSERT_TRUE(BoardInvariantsHold(Board));
        ASSERT_EQ(Describe(Board), Describe(model.board));
        ASSERT_TRUE(ShapesShow(Board));
        ASSERT_EQ(PlayerToMove(), model.toMove) << "exactly one pair is enabled, the mover's";
        ASSERT_EQ(EditOf(player)->Text.Get(), textAfter);
        ASSERT_EQ(EditOf(Other(player))->Text.Get(), other);
        // Checked at every step: a tune opened where it should not be also makes every later move
        // slow, and the run would otherwise end on its time limit rather than here.
        ASSERT_EQ(Form1->MediaPlayer2->IsOpen(), model.tuneOpen) << "the victory tune";
        ASSERT_FALSE(Form1->MediaPlayer1->IsOpen()) << "the music";
    }
    // The game went everywhere it can go.
    EXPECT_GT(placed, 1000);
    EXPECT_GT(wins, 20);
    EXPECT_GT(draws, 0);
    EXPECT_GT(refusals, 100);
}
