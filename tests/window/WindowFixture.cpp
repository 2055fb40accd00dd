/*
 * Drives the game's window for the tests and reads back what it shows. Moves go through the real
 * controls: PlayColumns asks PlayerToMove for the turn, Play fills the entry box and Press clicks
 * the widget behind the button. Pictures, boards and shape colours share the index 7 * (row - 1) +
 * column - 1, so they can be compared cell by cell. FillingSequence borrows the global Board for
 * its search and then puts it back. Helpers that reach through Form1 need CreateWindow to have run
 * first.
 */
#include "WindowFixture.h"

#include "FindFour.h"

#include <sstream>

namespace windowtest {

DialogRecord Beep()
{
    return {DialogKind::Beep, {}, {}};
}

DialogRecord Message(const std::string& text)
{
    return {DialogKind::Message, Application->Title(), text};
}

DialogRecord ErrorBox(const std::string& text)
{
    return {DialogKind::ErrorBox, Application->Title(), text};
}

TButton* ButtonOf(int player)
{
    return player == 1 ? Form1->Button1 : Form1->Button2;
}

TEdit* EditOf(int player)
{
    return player == 1 ? Form1->Edit1 : Form1->Edit2;
}

int PlayerToMove()
{
    // Each pair must agree with itself and oppose the other. A half-changed turn, such as Button1
    // enabled with Edit1 disabled, makes both one and oneOff false and so gives 0.
    const bool one = Form1->Button1->Enabled && Form1->Edit1->Enabled;
    const bool oneOff = !Form1->Button1->Enabled && !Form1->Edit1->Enabled;
    const bool two = Form1->Button2->Enabled && Form1->Edit2->Enabled;
    const bool twoOff = !Form1->Button2->Enabled && !Form1->Edit2->Enabled;
    if (one && twoOff)
        return 1;
    if (two && oneOff)
        return 2;
    return 0;
}

void Press(TButton* button)
{
    // The button's own window follows the control's flag; a disabled one ignores the press.
    ASSERT_EQ(probe::TakesPress(*button->Peer()), button->Enabled.Get()) << button->Name;
    probe::Click(*button->Peer());
}

void Play(int player, const std::string& text)
{
    // The text is set whether or not the box is enabled, so a test can also try a move out of
    // turn.
    EditOf(player)->Text = text;
    Press(ButtonOf(player));
}

void PlayColumns(const std::vector<int>& columns)
{
    for (int column : columns) {
        // The turn is read again before each column instead of being alternated here, so a move
        // that did not pass the turn is followed by the same player.
        const int player = PlayerToMove();
        ASSERT_NE(player, 0) << "no player to move";
        Play(player, std::to_string(column));
    }
}

TBoard BoardOf(const Picture& picture)
{
    TBoard board = NewGameBoard();
    for (int row = 1; row <= 6; ++row) {
        const std::string& line = picture[static_cast<std::size_t>(row - 1)];
        if (line.size() != 7)
            throw std::invalid_argument("a picture row has seven cells: '" + line + "'");
        for (int column = 1; column <= 7; ++column) {
            const char cell = line[static_cast<std::size_t>(column - 1)];
            // Anything but 'R' and 'Y' counts as empty, not just '.'. Row 2, column 3 goes to
            // index 7 * 1 + 3 - 1 = 9.
            board[static_cast<std::size_t>(7 * (row - 1) + column - 1)] = cell == 'R' ? 1 : cell == 'Y' ? 2 : 0;
        }
    }
    return board;
}

TBoard NewGameBoard()
{
    TBoard board{};
    // Indexes 42 to 48 form a seventh row below the six playable ones. Its value 3 belongs to
    // neither player, and Describe prints it as '#'.
    for (int byte = 42; byte < 49; ++byte)
        board[static_cast<std::size_t>(byte)] = 3;
    return board;
}

std::string Describe(const TBoard& board)
{
    std::ostringstream out;
    for (int row = 1; row <= 7; ++row) {
        out << "\n  ";
        for (int column = 1; column <= 7; ++column) {
            const int value = board[static_cast<std::size_t>(7 * (row - 1) + column - 1)];
            out << (value == 0 ? '.' : value == 1 ? 'R' : value == 2 ? 'Y' : value == 3 ? '#' : '?');
        }
    }
    return out.str();
}

TColor ColourOf(std::uint8_t cell)
{
    return cell == 1 ? clRed : cell == 2 ? clYellow : clWhite;
}

std::array<TColor, 42> ShapeColours()
{
    std::array<TColor, 42> colours{};
    for (int row = 1; row <= 6; ++row)
        for (int column = 1; column <= 7; ++column)
            colours[static_cast<std::size_t>(7 * (row - 1) + column - 1)] = CellShapes[static_cast<std::size_t>(row - 1)]
                                                                              [static_cast<std::size_t>(column - 1)]
                                                                                  ->Brush.Color;
    return colours;
}

::testing::AssertionResult ShapesShow(const TBoard& board)
{
    const std::array<TColor, 42> colours = ShapeColours();
    // Stops at the first mismatch and leaves out the bottom row, which has no shapes. Index 9 is
    // reported as cell (2,3).
    for (std::size_t cell = 0; cell < 42; ++cell)
        if (colours[cell] != ColourOf(board[cell]))
            return ::testing::AssertionFailure()
                   << "cell (" << cell / 7 + 1 << "," << cell % 7 + 1 << ") holds " << int(board[cell])
                   << " but its shape is coloured " << std::hex << colours[cell] << " on the board" << Describe(board);
    return ::testing::AssertionSuccess();
}

Snapshot TakeSnapshot()
{
    Snapshot shot;
    shot.board = Board;
    shot.colours = ShapeColours();
    shot.button1 = Form1->Button1->Enabled;
    shot.edit1 = Form1->Edit1->Enabled;
    shot.button2 = Form1->Button2->Enabled;
    shot.edit2 = Form1->Edit2->Enabled;
    shot.text1 = Form1->Edit1->Text;
    shot.text2 = Form1->Edit2->Text;
    shot.tuneOpen = Form1->MediaPlayer2->IsOpen();
    shot.musicOpen = Form1->MediaPlayer1->IsOpen();
    return shot;
}

namespace {

// Depth-first search with backtracking. It plays on the global Board because LandingRow and
// FindFour take no board argument; on success the filled Board and the full list of columns are
// left for the caller.
bool Search(std::vector<int>& columns, Ending ending)
{
    const int moves = static_cast<int>(columns.size());
    if (moves == 42)
        return true;
    // Pieces 1 for the opener, 2 for the other; the colours may be swapped by the caller.
    const std::uint8_t mover = moves % 2 == 0 ? 1 : 2;
    const std::uint8_t other = mover == 1 ? 2 : 1;
    const bool last = moves == 41;
    for (int k = 0; k < 7; ++k) {
        // The first column tried shifts with the move number, which spreads the pieces: move 0
        // starts at column 1, and with 8 pieces down the search starts at (0 + 8) % 7 + 1 = 2.
        const int column = (k + moves) % 7 + 1;
        const int row = LandingRow(column);
        if (row == 0)
            continue;
        StorePiece(row, column, mover);
        bool fits = false;
        switch (ending) {
        case Ending::Draw: fits = !FindFour(mover); break;
        // The opener may make a four at any time, the other player never. The 42nd piece is the
        // other player's, so the opener's four is demanded there at the latest.
        case Ending::OpenerWins: fits = mover == 1 || (!FindFour(2) && (!last || FindFour(1))); break;
        case Ending::FourFillsBoard: fits = last ? FindFour(mover) && !FindFour(other) : !FindFour(mover); break;
        }
        if (fits) {
            columns.push_back(column);
            if (Search(columns, ending))
                return true;
            columns.pop_back();
        }
        // Takes the piece back, both when it did not fit and when no continuation worked, so the
        // next column is tried on the same position.
        Board[static_cast<std::size_t>(7 * (row - 1) + column - 1)] = 0;
    }
    return false;
}

} // namespace

std::vector<int> FillingSequence(Ending ending)
{
    const TBoard saved = Board;
    Board = NewGameBoard();
    std::vector<int> columns;
    const bool found = Search(columns, ending);
    // Restored before the check, so the caller's board survives a failed search too.
    Board = saved;
    if (!found)
        throw std::logic_error("no move sequence ends as asked");
    return columns;
}

// ---- the fixture ----

void WindowTest::SetUp()
{
    scratch_.CopyAssets();
    CreateWindow();
}

void WindowTest::CreateWindow()
{
    ASSERT_EQ(Form1, nullptr) << "a window is left from before";
    CreateGameWindow();
}

void WindowTest::ShowWindow()
{
    Form1->Show();
    probe::Settle(std::chrono::milliseconds(0));
}

void WindowTest::TearDown()
{
    // GoogleTest calls this even after a fatal failure in SetUp, and BareStartTest may never make
    // a window, so DestroyWindow can be reached with no window present.
    DestroyWindow();
}

void WindowTest::DestroyWindow()
{
    DestroyGameWindow();
}

} // namespace windowtest
