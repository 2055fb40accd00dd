// The sound as the game drives it: the victory tune on every win and its end with every new game,
// the music buttons, and missing files. A media player that stopped raising on a missing file
// fails them.

#include "WindowFixture.h"

using namespace windowtest;

namespace {

// Compared as a whole, both exclamation marks included.
const char* const RedWins = "Speler rood heeft gewonnen!!";

class Sound : public WindowTest {
protected:
    // The assertion ends only this helper: when the file cannot be removed the test is marked as
    // failed but its remaining lines still run.
    void Remove(const std::string& name) { ASSERT_TRUE(fs::remove(scratch_.Path() / name)) << name; }
};

// An error box with the sound system's own text, shown as the application shows every error.
::testing::AssertionResult IsSoundError(const Journal& journal)
{
    // The size is tested first because the record at index 0 is read in the same condition.
    if (journal.size() != 1 || journal[0].kind != DialogKind::ErrorBox)
        return ::testing::AssertionFailure() << "not one error box";
    const std::string& text = journal[0].text;
    // The text must end in a character no higher than the full stop, so one that ends in a letter
    // or digit is refused. The cast keeps bytes above 127 from counting as negative where char is
    // signed, and empty() has to precede back(). The "No MCI device open." text is refused by
    // name, since it would otherwise pass.
    if (journal[0].caption != Application->Title() || text.empty() || static_cast<unsigned char>(text.back()) > '.' ||
        text == "No MCI device open.")
        return ::testing::AssertionFailure() << "error box [" << journal[0].caption << "] '" << text << "'";
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(Sound, AWinStartsTheTuneBeforeItsMessageAndANewGameStopsIt)
{
    // Red holds columns 1 to 3 of the bottom row and yellow has three pieces stacked in column 7,
    // so red's 4 wins.
    PlayColumns({1, 7, 2, 7, 3, 7});
    std::vector<Snapshot> atMessage;
    // Snapshots are taken as each dialog is recorded, inside the move. After Play returns it could
    // no longer be told whether the tune or the message came first.
    recorder_.OnRecord = [&](const DialogRecord&) { atMessage.push_back(TakeSnapshot()); };
    recorder_.Journal.clear();

    Play(1, "4");
    ASSERT_EQ(recorder_.Journal, Journal{Message(RedWins)});
    // Guards the index below, and shows that the win recorded exactly one entry.
    ASSERT_EQ(atMessage.size(), 1u);
    EXPECT_TRUE(atMessage[0].tuneOpen) << "the tune starts before the message";
    EXPECT_FALSE(atMessage[0].musicOpen);
    EXPECT_TRUE(Form1->MediaPlayer2->IsOpen()) << "closing the message does not stop the tune";

    // The loser's move leaves the tune alone; a new game stops it, a second one finds it closed.
    Play(2, "6");
    EXPECT_TRUE(Form1->MediaPlayer2->IsOpen());
    recorder_.Journal.clear();
    Press(Form1->Button3);
    EXPECT_FALSE(Form1->MediaPlayer2->IsOpen());
    Press(Form1->Button3);
    EXPECT_FALSE(Form1->MediaPlayer2->IsOpen());
    EXPECT_EQ(recorder_.Journal, Journal{});
}

TEST_F(Sound, AMissingTuneIsAnErrorInPlaceOfTheWinnersMessageAndTheWinnerKeepsTheTurn)
{
    Remove("champion.mid");
    // Red's four along the bottom row; yellow's pieces wait in column 7.
    PlayColumns({1, 7, 2, 7, 3, 7});
    // The 4 completes the row and the 5 makes it five long. The second move is thus a win as well,
    // tries the tune again and must fail in the same way, still as red's turn.
    for (const char* column : {"4", "5"}) {
        SCOPED_TRACE(std::string("red plays ") + column);
        recorder_.Journal.clear();
        const TBoard before = Board;

        Play(1, column);

        EXPECT_TRUE(IsSoundError(recorder_.Journal));
        TBoard placed = before;
        // Column 4 gives cell 38 and column 5 gives cell 39, both in the bottom row.
        placed[static_cast<std::size_t>(7 * 5 + std::stoi(column) - 1)] = 1;
        EXPECT_EQ(Describe(Board), Describe(placed)) << "the winning piece stays";
        EXPECT_TRUE(ShapesShow(Board));
        EXPECT_EQ(PlayerToMove(), 1);
        // The error ends the move after the piece is placed but before the box is emptied and the
        // turn passes.
        EXPECT_EQ(Form1->Edit1->Text.Get(), column);
        EXPECT_FALSE(Form1->MediaPlayer2->IsOpen());
    }
}

TEST_F(Sound, TheDrawStopsTheTuneBeforeTheTurnPasses)
{
    const std::vector<int> columns = FillingSequence(Ending::OpenerWins);
    // The last column is held back, so that the move that fills the board can be watched on its
    // own.
    PlayColumns(std::vector<int>(columns.begin(), columns.end() - 1));
    ASSERT_TRUE(Form1->MediaPlayer2->IsOpen()) << "red has won on the way";

    std::vector<Snapshot> atDialog, afterNewGame;
    recorder_.OnRecord = [&](const DialogRecord&) { atDialog.push_back(TakeSnapshot()); };
    const TNotifyEvent newGame = Form1->Button3->OnClick;
    // The draw starts its new game through this button's handler, so wrapping it gives a look at
    // the state right after the reset. The saved copy has to be called here; calling the button's
    // own handler would lead back into this lambda without end.
    Form1->Button3->OnClick = [&](TObject* sender) {
        newGame(sender);
        afterNewGame.push_back(TakeSnapshot());
    };
    recorder_.Journal.clear();

    Play(2, std::to_string(columns.back()));

    // The inner parentheses keep the macro from splitting the braced list at its comma.
    ASSERT_EQ(recorder_.Journal, (Journal{Beep(), Message("Niemand heeft gewonnen!!\rHet spel begint op nieuw!!")}));
    // The beep and the message each give a snapshot, so index 1 is the moment of the message.
    ASSERT_EQ(atDialog.size(), 2u);
    EXPECT_TRUE(atDialog[1].tuneOpen);
    ASSERT_EQ(afterNewGame.size(), 1u);
    EXPECT_FALSE(afterNewGame[0].tuneOpen);
    // Yellow made the last move and its button is still enabled after the reset; the turn goes to
    // red only afterwards.
    EXPECT_TRUE(afterNewGame[0].button2) << "the turn has not passed yet";
    EXPECT_EQ(PlayerToMove(), 1);
}

TEST_F(Sound, EachOperationTouchesOnlyItsOwnPlayer)
{
    enum class Action { Music, StopMusic, Win, NewGame };
    struct Row {
        const char* what;
        Action action;
        bool musicOpen, tuneOpen;
    };
    // The rows are one sequence on one window, and each starts from the state the row before it
    // left. Moving or inserting a row changes what the later ones must expect. The win needs an
    // empty board with red to move, so a second win would need a new game before it.
    const Row rows[] = {
        {"music on", Action::Music, true, false},
        {"music on again restarts it", Action::Music, true, false},
        {"a win while the music plays", Action::Win, true, true},
        {"music off", Action::StopMusic, false, true},
        {"music off again", Action::StopMusic, false, true},
        {"music on while the tune plays", Action::Music, true, true},
        {"a new game", Action::NewGame, true, false},
        {"music off", Action::StopMusic, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        recorder_.Journal.clear();
        switch (row.action) {
        case Action::Music: Press(Form1->Button4); break;
        case Action::StopMusic: Press(Form1->Button5); break;
        case Action::NewGame: Press(Form1->Button3); break;
        case Action::Win:
            PlayColumns({1, 7, 2, 7, 3, 7, 4});
            ASSERT_EQ(recorder_.Journal, Journal{Message(RedWins)});
            // The winner's message has been checked, so it is cleared to let the check shared by
            // all rows expect an empty journal.
            recorder_.Journal.clear();
            break;
        }
        EXPECT_EQ(recorder_.Journal, Journal{});
        EXPECT_EQ(Form1->MediaPlayer1->IsOpen(), row.musicOpen);
        EXPECT_EQ(Form1->MediaPlayer2->IsOpen(), row.tuneOpen);
    }
}

TEST_F(Sound, ClosingTheWindowClosesBothPlayersAtOnce)
{
    PROBE_NEEDS(ClosableWindow);
    PlayColumns({1, 7, 2, 7, 3, 7});
    Play(1, "4");
    Press(Form1->Button4);
    // Both players have to be open here, or finding them closed afterwards would prove nothing.
    ASSERT_TRUE(Form1->MediaPlayer1->IsOpen());
    ASSERT_TRUE(Form1->MediaPlayer2->IsOpen());

    // Before the program's loop ends and its forms go: the sound must not outlast the window.
    probe::Close(*Form1->Window());
    EXPECT_FALSE(Form1->Showing());
    EXPECT_FALSE(Form1->MediaPlayer1->IsOpen()) << "the music plays on after the window closed";
    EXPECT_FALSE(Form1->MediaPlayer2->IsOpen()) << "the tune plays on after the window closed";
}

TEST_F(Sound, MissingMusicIsAnErrorThatLeavesTheGameAsItWas)
{
    // Three moves leave yellow to move, and the text in Edit2 gives the failing button something
    // it could wrongly clear.
    PlayColumns({3, 4, 3});
    Form1->Edit2->Text = "5";
    Press(Form1->Button4);
    ASSERT_TRUE(Form1->MediaPlayer1->IsOpen());
    Remove("vrolijk.mp3");
    recorder_.Journal.clear();
    // Taken while the music still plays, so musicOpen is the one field compared below that has to
    // differ afterwards.
    const Snapshot before = TakeSnapshot();

    // The failed open also ends the music that played.
    Press(Form1->Button4);
    const Snapshot after = TakeSnapshot();
    EXPECT_TRUE(IsSoundError(recorder_.Journal));
    EXPECT_FALSE(after.musicOpen);
    EXPECT_EQ(after.board, before.board);
    EXPECT_EQ(after.colours, before.colours);
    // The enabled states of both buttons and both boxes are compared together, which covers whose
    // turn it is.
    EXPECT_EQ(std::vector<bool>({after.button1, after.edit1, after.button2, after.edit2}),
              std::vector<bool>({before.button1, before.edit1, before.button2, before.edit2}));
    EXPECT_EQ(std::pair(after.text1, after.text2), std::pair(before.text1, before.text2));

    // Stopping the music that is not there shows nothing.
    recorder_.Journal.clear();
    Press(Form1->Button5);
    EXPECT_EQ(recorder_.Journal, Journal{});
    EXPECT_FALSE(Form1->MediaPlayer1->IsOpen());
}
