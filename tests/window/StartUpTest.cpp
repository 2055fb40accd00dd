// The window as start-up leaves it: the turn, the entries, the text, the board, the painted grid,
// the focus and the scroll bar; which shape shows which cell; and every kind of File1.txt.

#include "WindowFixture.h"


#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <utility>

using namespace windowtest;

namespace {

// Cell (r, c) of the board lies at this place on the form, 65 pixels square.
int CellLeft(int column) { return 216 + 64 * (column - 1); }
// Steps of 64 under squares of 65 make neighbouring cells share one line of pixels. Row 6 starts
// at 160 + 64 * 5 = 480, and column 7 at 216 + 64 * 6 = 600.
int CellTop(int row) { return 160 + 64 * (row - 1); }

// Line ends go between the lines and not after the last one, so {"a", "", "b"} becomes "a\n\nb"
// and an empty list becomes an empty text.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\n" : "") + lines[i];
    return text;
}

// The file's lines as a reader of the file would count them, independently of the game's reader.
std::vector<std::string> LinesOfFile(const fs::path& path)
{
    // Binary mode keeps the carriage returns, which text mode would drop on Windows before they
    // could be handled below.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> lines;
    std::string line;
    std::istringstream split(bytes);
    // A line end at the very end of the file adds no empty line: "a\nb\n" and "a\nb" both give two
    // lines.
    while (std::getline(split, line)) {
        // One carriage return at most is taken off, and only from the end of the line; any other
        // stays part of the text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// What the memo's widget shows, once the text has reached it.
std::string MemoWidgetText()
{
    probe::Settle(std::chrono::milliseconds(0));
    return probe::TextOf(*Form1->Memo1->Peer());
}

// The start-up facts are compared as text, so a failure reads as words.
std::string OnOff(bool on) { return on ? "true" : "false"; }

// The grid as it is painted: every cell whose centre is not white, or whose outline is not black
// at the middle of each of its four edges.
std::pair<std::string, std::string> PaintedGrid()
{
    // One picture serves all 42 cells, so they are judged at the same moment. Its coordinates are
    // used as positions on the form.
    const probe::Image image = probe::GrabSurface(*Form1->Window());
    constexpr backend::Colour white{255, 255, 255}, black{0, 0, 0};
    std::string notWhite, notBlack;
    for (int row = 1; row <= 6; ++row)
        for (int column = 1; column <= 7; ++column) {
            // Half of 64 leads to the middle, and offsets 0 and 64 are the first and last pixel of
            // the 65. Cell (1,1) has its centre at (248,192), its side edges at x 216 and 280, and
            // its top and bottom edges at y 160 and 224.
            const int left = CellLeft(column), top = CellTop(row);
            const std::string cell = "(" + std::to_string(row) + "," + std::to_string(column) + ")";
            if (image.At(left + 32, top + 32) != white)
                notWhite += cell;
            for (const auto& [x, y] : {std::pair{left, top + 32}, std::pair{left + 64, top + 32},
                                       std::pair{left + 32, top}, std::pair{left + 32, top + 64}})
                if (image.At(x, y) != black) {
                    notBlack += cell;
                    // One bad edge is enough to name the cell; going on could list it up to four
                    // times.
                    break;
                }
        }
    // The word "none" keeps a clean result readable in the list of facts, where an empty text
    // would say little.
    return {notWhite.empty() ? "none" : notWhite, notBlack.empty() ? "none" : notBlack};
}

using Facts = std::vector<std::pair<std::string, std::string>>;

} // namespace

TEST_F(WindowTest, StartUpLeavesPlayerOneToMoveOnAnEmptyBoardWithTheTextShown)
{
    // The expected text is read from the file the game itself loads, so changing the wording of
    // that file does not break the test.
    const std::vector<std::string> fileLines = LinesOfFile(scratch_.Path() / "File1.txt");
    // With an empty file, a memo that loaded nothing would match as well.
    ASSERT_GT(fileLines.size(), 2u) << "the game's File1.txt holds a few lines";
    // The window has to be shown before its surface is grabbed and its focus is asked for.
    ShowWindow();
    const auto [centresNotWhite, outlinesNotBlack] = PaintedGrid();
    const TControl* focused = Form1->FocusedControl();

    // Expected and actual facts are compared by position. A new fact needs the same name at the
    // same place in both lists.
    const Facts expected = {
        {"dialogs at start-up", "0"},
        {"Button1.Enabled", "true"},
        {"Edit1.Enabled", "true"},
        {"Button2.Enabled", "false"},
        {"Edit2.Enabled", "false"},
        {"Edit1.Text", ""},
        {"Edit2.Text", ""},
        {"Memo1.Lines", Joined(fileLines)},
        {"Memo1 shows", Joined(fileLines)},
        {"Board", Describe(NewGameBoard())},
        {"shapes' brush", "all white"},
        {"shapes' pen", "all black, 1 pixel, solid"},
        {"cells whose centre is not white", "none"},
        {"cells whose outline is not black", "none"},
        {"window shown", "true"},
        {"main window", "Form1"},
        {"focus", "Memo1"},
        {"horizontal scroll bar", "true"},
        {"vertical scroll bar", "false"},
        {"music open", "false"},
        {"tune open", "false"},
    };

    // All 42 shapes are folded into two flags, so a single shape that differs turns the whole
    // fact.
    bool allWhite = true, allOutlined = true;
    for (const auto& row : CellShapes)
        for (const TShape* shape : row) {
            allWhite = allWhite && shape->Brush.Color == clWhite && shape->Brush.Style == TBrushStyle::bsSolid;
            allOutlined = allOutlined && shape->Pen.Color == clBlack && shape->Pen.Width == 1 &&
                          shape->Pen.Style == TPenStyle::psSolid;
        }
    const Facts actual = {
        {"dialogs at start-up", std::to_string(recorder_.Journal.size())},
        {"Button1.Enabled", OnOff(Form1->Button1->Enabled)},
        {"Edit1.Enabled", OnOff(Form1->Edit1->Enabled)},
        {"Button2.Enabled", OnOff(Form1->Button2->Enabled)},
        {"Edit2.Enabled", OnOff(Form1->Edit2->Enabled)},
        {"Edit1.Text", Form1->Edit1->Text},
        {"Edit2.Text", Form1->Edit2->Text},
        {"Memo1.Lines", Joined(Form1->Memo1->Lines.Lines())},
        {"Memo1 shows", MemoWidgetText()},
        {"Board", Describe(Board)},
        {"shapes' brush", allWhite ? "all white" : "not all white"},
        {"shapes' pen", allOutlined ? "all black, 1 pixel, solid" : "not all the default pen"},
        {"cells whose centre is not white", centresNotWhite},
        {"cells whose outline is not black", outlinesNotBlack},
        {"window shown", OnOff(Form1->Showing())},
        {"main window", Application->MainForm() ? Application->MainForm()->Name : "none"},
        {"focus", focused ? focused->Name : "none"},
        {"horizontal scroll bar", OnOff(Form1->HorzScrollBarVisible())},
        {"vertical scroll bar", OnOff(Form1->VertScrollBarVisible())},
        {"music open", OnOff(Form1->MediaPlayer1->IsOpen())},
        {"tune open", OnOff(Form1->MediaPlayer2->IsOpen())},
    };
    // One comparison for everything: a failure shows the complete state and not just the first
    // fact that differs.
    EXPECT_EQ(actual, expected);
}

TEST_F(WindowTest, CellShapesBindEachCellToTheShapeAtItsPlace)
{
    struct Corner {
        int row, column;
        const char* shape;
    };
    // The shapes are numbered down each column, six to a column. Cell (3,4) has three full columns
    // before it, which gives 3 * 6 + 3 = 21, and the last cell is 6 * 6 + 6 = 42.
    const Corner corners[] = {{1, 1, "Shape1"}, {6, 1, "Shape6"}, {1, 7, "Shape37"}, {6, 7, "Shape42"}, {3, 4, "Shape21"}};
    for (const Corner& corner : corners) {
        SCOPED_TRACE(std::string(corner.shape));
        // The table itself counts from 0, so it is indexed directly here; the comparison with
        // CellShape further down checks that the helper's counting from 1 reaches the same entry.
        const TShape* entry = CellShapes[static_cast<std::size_t>(corner.row - 1)][static_cast<std::size_t>(corner.column - 1)];
        // Stops the test before the pointer is used for the name.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Name, corner.shape);
        // A matching name is not enough: the entry has to be the very control that the form finds
        // under it.
        EXPECT_EQ(entry, Form1->FindControl(corner.shape));
        EXPECT_EQ(entry, CellShape(corner.row, corner.column));
    }

    // Every entry is the shape the player sees at that cell's place.
    for (int row = 1; row <= 6; ++row)
        for (int column = 1; column <= 7; ++column) {
            // The corners above tie cells to names, and this loop ties every cell to a position.
            // Two swapped entries away from the corners would show only here.
            const TShape* entry = CellShape(row, column);
            ASSERT_NE(entry, nullptr) << row << "," << column;
            EXPECT_EQ(std::pair(entry->Left.Get(), entry->Top.Get()), std::pair(CellLeft(column), CellTop(row)))
                << entry->Name << " at cell " << row << "," << column;
        }
}

// ---- File1.txt ----

namespace {

struct TextFileCase {
    const char* name;
    // Missing writes nothing and so relies on a scratch folder without the file. Folder puts a
    // directory in its place, which exists but cannot be read as a file.
    enum class Kind { Missing, File, Folder } kind;
    std::string bytes;
    // Raw bytes as they stood in the file, without line ends and without any change of encoding.
    std::vector<std::string> lines;  // what the memo holds afterwards
    // The same text as UTF-8, joined by line feeds. The single byte e9 turns into c3 a9. When a
    // file is read as Windows-1252, the pair c3 a9 counts as two characters and comes out as c3 83
    // c2 a9.
    std::string shown;               // what the memo's widget shows
    std::string errorBox;            // empty: no error box
};

// Has to stand above the table of cases, because objects in one source file are initialised from
// top to bottom and the table copies this text.
const std::string LongLine = [] {
    std::string line;
    // The alphabet is walked in steps of 7 and shifted by one after every 26 letters: position 0
    // gives 'a', position 1 'h' and position 26 'b'. A piece that is cut out or repeated therefore
    // shows, which it might not in a line of equal letters.
    for (int i = 0; i < 1000; ++i)
        line += static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return line;
}();

// Line ends of both kinds may be mixed in one file, empty lines in the middle count, and a final
// line end adds none. A file that is not there and a folder in its place give different error
// texts, while an empty file is no error.
const TextFileCase TextFileCases[] = {
    {"Missing", TextFileCase::Kind::Missing, "", {}, "", "File not found."},
    {"Empty", TextFileCase::Kind::File, "", {}, "", ""},
    {"CrLfWithoutFinalLineEnd", TextFileCase::Kind::File, "Een\r\nTwee\r\nDrie", {"Een", "Twee", "Drie"},
     "Een\nTwee\nDrie", ""},
    {"LineFeedsAlone", TextFileCase::Kind::File, "Een\nTwee\nDrie\n", {"Een", "Twee", "Drie"}, "Een\nTwee\nDrie", ""},
    {"EmptyLinesInTheMiddle", TextFileCase::Kind::File, "Een\r\n\r\n\nVier\r\n", {"Een", "", "", "Vier"},
     "Een\n\n\nVier", ""},
    {"ThousandCharacterLine", TextFileCase::Kind::File, "kort\n" + LongLine + "\nslot\n", {"kort", LongLine, "slot"},
     "kort\n" + LongLine + "\nslot", ""},
    {"SingleByteText", TextFileCase::Kind::File, "Caf\xe9 \x80 5\n", {"Caf\xe9 \x80 5"}, "Caf\xc3\xa9 \xe2\x82\xac 5", ""},
    // One reading for the whole file: the UTF-8 line shows as Windows-1252 too.
    {"Utf8AndSingleByteLines", TextFileCase::Kind::File, "caf\xc3\xa9\ncaf\xe9\n", {"caf\xc3\xa9", "caf\xe9"},
     "caf\xc3\x83\xc2\xa9\ncaf\xc3\xa9", ""},
    // A lone carriage return is part of its line, and the line is one row.
    {"LoneCarriageReturn", TextFileCase::Kind::File, "een\rtwee\r\ndrie", {"een\rtwee", "drie"},
     "een\xe2\x96\xaftwee\ndrie", ""},
    {"Folder", TextFileCase::Kind::Folder, "", {}, "", "File access denied."},
};

// Shows the case's name in failure messages instead of the bytes of the struct.
void PrintTo(const TextFileCase& c, std::ostream* out) { *out << c.name; }

// The base leaves making the window to the test, so the file can be put in place first.
class TextFileStartUp : public BareStartTest, public ::testing::WithParamInterface<TextFileCase> {};

} // namespace

TEST_F(BareStartTest, TheMemoHoldsTheFilesLinesTheMomentTheWindowShows)
{
    // Many lines, as a long file gives them: the memo is never shown empty, then filled.
    std::string file;
    for (int line = 1; line <= 3000; ++line)
        file += "Regel " + std::to_string(line) + ": vier op een lijn\r\n";
    // Has to come before CreateWindow, since the file is read while the window is being made.
    scratch_.Write("File1.txt", file);
    CreateWindow();
    Form1->Show();
    // Read straight after Show, with no settling in between, so text that arrives by a later event
    // is not counted. Comparing lengths works because the lines are plain ASCII, one byte to a
    // character.
    const std::size_t heldWhenShown = probe::TextOf(*Form1->Memo1->Peer()).size();
    const std::string lines = Joined(Form1->Memo1->Lines.Lines());
    EXPECT_EQ(heldWhenShown, lines.size()) << "the memo was filled after the window showed";
    // Reading through MemoWidgetText settles first, so a late second filling would show up here as
    // doubled text.
    EXPECT_EQ(MemoWidgetText(), lines) << "and holds the lines, once, afterwards";
}

TEST_P(TextFileStartUp, MemoHoldsTheFilesLinesAndTheBoardIsReadyWhateverTheFile)
{
    const TextFileCase& c = GetParam();
    if (c.kind == TextFileCase::Kind::File)
        scratch_.Write("File1.txt", c.bytes);
    else if (c.kind == TextFileCase::Kind::Folder)
        fs::create_directory(scratch_.Path() / "File1.txt");

    // The error box comes while the window is being made, before it is shown.
    std::vector<bool> shownAtTheBox;
    // The hook has to be in place before the window is made, or the box would be missed. Form1 may
    // still be null at that moment, hence the test before the call.
    recorder_.OnRecord = [&](const DialogRecord&) { shownAtTheBox.push_back(Form1 && Form1->Showing()); };
    CreateWindow();
    ShowWindow();

    if (c.errorBox.empty()) {
        EXPECT_EQ(recorder_.Journal, Journal{});
    } else {
        EXPECT_EQ(recorder_.Journal, Journal{ErrorBox(c.errorBox)});
        // A vector with one false says two things: exactly one entry was recorded, and the window
        // was not showing when it was.
        EXPECT_EQ(shownAtTheBox, std::vector<bool>{false});
    }
    EXPECT_TRUE(Form1->Showing());
    // After an error the memo has to be empty, and the window still shows with its board ready for
    // play.
    EXPECT_EQ(Form1->Memo1->Lines.Lines(), c.lines);
    EXPECT_EQ(MemoWidgetText(), c.shown);

    // The set-up after the file is complete in every case.
    EXPECT_EQ(Describe(Board), Describe(NewGameBoard()));
    // The reverse of the numbering down the columns: shape 21 gives row 20 % 6 + 1 = 3 and column
    // 20 / 6 + 1 = 4.
    for (int n = 1; n <= 42; ++n)
        EXPECT_EQ(CellShape((n - 1) % 6 + 1, (n - 1) / 6 + 1), Form1->FindControl("Shape" + std::to_string(n))) << n;
    EXPECT_EQ(PlayerToMove(), 1);
}

// The name field becomes part of the test's name, so it must be unique in the table and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(File1, TextFileStartUp, ::testing::ValuesIn(TextFileCases),
                         [](const ::testing::TestParamInfo<TextFileCase>& info) { return info.param.name; });

TEST_F(WindowTest, WideningTheWindowUntilTheMemoShowsRemovesTheScrollBarAndMovesNothing)
{
    PROBE_NEEDS(ResizableWindow);
    ShowWindow();
    // The bar has to be there at first, or its absence after widening would say nothing.
    ASSERT_TRUE(Form1->HorzScrollBarVisible());
    // Taken before the widening, as the place the memo must keep.
    const backend::Rect memo = probe::SurfacePlaceOf(*Form1->Memo1->Peer());

    // The bar has to be gone once the inside is 1049 pixels wide; the 40 more put the window
    // clearly past that limit.
    probe::SetInsideWidth(*Form1->Window(), 1049 + 40);

    // At least the limit and not the exact width asked for, so a window that ends up somewhat
    // different in size still passes.
    EXPECT_GE(Form1->ClientWidth(), 1049);
    EXPECT_FALSE(Form1->HorzScrollBarVisible());
    EXPECT_EQ(probe::SurfacePlaceOf(*Form1->Memo1->Peer()), memo);
    // The top left cell stays where CellLeft(1) and CellTop(1) put it, so the form has not
    // scrolled or moved its controls.
    EXPECT_EQ(std::pair(Form1->Shape1->Left.Get(), Form1->Shape1->Top.Get()), std::pair(216, 160));
}

TEST_F(WindowTest, EnterAndEscapeInAnEntryBoxPressNoButton)
{
    ShowWindow();
    // A valid column, so a key that pressed Button1 would place a piece, empty the box and pass
    // the turn. An empty box would give a message instead.
    Form1->Edit1->Text = "4";
    // The Enter key of the main block and that of the keypad are separate keys, so each is tried.
    for (probe::Key key : {probe::Key::Return, probe::Key::KeypadEnter, probe::Key::Escape})
        probe::PressOn(*Form1->Edit1->Peer(), key);
    // Lets whatever the keys have set off take effect before the checks, which could otherwise
    // pass too early.
    probe::Settle(std::chrono::milliseconds(0));
    EXPECT_EQ(recorder_.Journal, Journal{});
    EXPECT_EQ(Describe(Board), Describe(NewGameBoard()));
    EXPECT_EQ(PlayerToMove(), 1);
    EXPECT_EQ(Form1->Edit1->Text.Get(), "4");
}
