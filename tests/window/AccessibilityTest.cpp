// The window as assistive technology reads it, through the desktop's own: the painted labels,
// discs and cells among the surface's items, the board as a table, the entry boxes' names and
// states, and a whole game followed from the cells' names. What it announces is heard from
// outside the program: tests/e2e/linux/a11y.py on the desktop's bus, the live region in
// tests/e2e/web.

#include "WindowFixture.h"

#include "FindFour.h"

using namespace windowtest;

namespace {

using probe::ReadItem;
using Role = ReadItem::Role;

std::string CellName(int row, int column, const char* piece)
{
    return "rij " + std::to_string(row) + ", kolom " + std::to_string(column) + ": " + piece;
}

backend::Rect BoxOf(const TControl* control)
{
    return {control->Left, control->Top, control->Width, control->Height};
}

backend::Rect Middle(const TControl* control)
{
    return {control->Left + control->Width / 2, control->Top + control->Height / 2, 0, 0};
}

std::vector<ReadItem> Surface()
{
    return probe::ReadSurface(*Form1->Window());
}

const ReadItem* TableOf(const std::vector<ReadItem>& items)
{
    for (const ReadItem& item : items)
        if (item.role == Role::Table)
            return &item;
    return nullptr;
}

// The board as the table's cell names tell it, without looking at anything else.
TBoard BoardFromNames()
{
    TBoard board = NewGameBoard();
    const std::vector<ReadItem> items = Surface();
    const ReadItem* table = TableOf(items);
    if (!table) {
        ADD_FAILURE() << "no table";
        return board;
    }
    for (const ReadItem& cell : table->cells) {
        const std::string& name = cell.name;
        // "rij R, kolom C: piece", R and C one digit each.
        const std::string piece = name.size() > 16 ? name.substr(16) : "";
        const int row = name.size() > 4 ? name[4] - '0' : 0, column = name.size() > 13 ? name[13] - '0' : 0;
        if (name != CellName(row, column, piece.c_str()) || row < 1 || row > 6 || column < 1 || column > 7 ||
            (piece != "rood" && piece != "geel" && piece != "leeg")) {
            ADD_FAILURE() << "a cell is called '" << name << "'";
            continue;
        }
        board[CellIndex(row, column)] = piece == "rood" ? 1 : piece == "geel" ? 2 : 0;
    }
    return board;
}

class AccessibilityTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ShowWindow();
    }
};

TEST_F(AccessibilityTest, PaintedControlsComeFirstInCreationOrderWithTheBoardAsOneTable)
{
    struct Expected {
        Role role;
        std::string name;
        const TControl* control;  // whose box it has; none for the table
    };
    const std::vector<Expected> painted = {
        {Role::Label, "TORNAKEL!!!", Form1->Label1},
        {Role::Label, "1", Form1->Label2},
        {Role::Label, "2", Form1->Label3},
        {Role::Label, "3", Form1->Label4},
        {Role::Label, "4", Form1->Label5},
        {Role::Table, "Speelbord", nullptr},
        {Role::Label, "5", Form1->Label6},
        {Role::Label, "6", Form1->Label7},
        {Role::Label, "7", Form1->Label8},
        {Role::Graphic, "Schijf van speler 1 (rood)", Form1->Shape43},
        {Role::Graphic, "Schijf van speler 2 (geel)", Form1->Shape44},
        {Role::Label, "1", Form1->Label9},
        {Role::Label, "2", Form1->Label10},
    };
    // The buttons by their captions, whose role the desktop's own accessibility gives them.
    const std::vector<std::string> windowed = {
        "", "Kolom voor speler 1 (rood)", "Kolom voor speler 2 (geel)", "Speler 1", "Speler 2", "Spel opnieuw",
        "Wil je naar muziek luisteren tijdens het spel?", "Stoppen met musiek?",
    };
    const backend::Rect board{Form1->Shape1->Left, Form1->Shape1->Top,
                              Form1->Shape42->Left + Form1->Shape42->Width - Form1->Shape1->Left,
                              Form1->Shape42->Top + Form1->Shape42->Height - Form1->Shape1->Top};

    const std::vector<ReadItem> items = Surface();
    ASSERT_EQ(items.size(), painted.size() + windowed.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        if (i < painted.size()) {
            EXPECT_EQ(items[i].role, painted[i].role);
            EXPECT_EQ(items[i].name, painted[i].name);
            EXPECT_TRUE(items[i].visible);
            EXPECT_EQ(items[i].box, painted[i].control ? BoxOf(painted[i].control) : board);
        } else {
            EXPECT_EQ(items[i].name, windowed[i - painted.size()]);
            if (i - painted.size() < 3) {
                EXPECT_EQ(items[i].role, Role::Edit);
            }
        }
    }

    // What lies on top at a point: a number over its disc, a button over the surface, a cell.
    const auto nameAt = [](int x, int y) { return probe::NameAt(*Form1->Window(), x, y); };
    EXPECT_EQ(nameAt(Middle(Form1->Label9).left, Middle(Form1->Label9).top), "1");
    EXPECT_EQ(nameAt(Form1->Shape43->Left + 32, Form1->Shape43->Top + 4), "Schijf van speler 1 (rood)");
    EXPECT_EQ(nameAt(Middle(Form1->Button3).left, Middle(Form1->Button3).top), "Spel opnieuw");
    EXPECT_EQ(nameAt(Middle(Form1->Shape20).left, Middle(Form1->Shape20).top), CellName(2, 4, "leeg"));
}

TEST_F(AccessibilityTest, TheTableHasSixRowsOfSevenCellsEachNamedByItsPlaceAndAtItsShape)
{
    const std::vector<ReadItem> items = Surface();
    const ReadItem* table = TableOf(items);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->cells.size(), 42u);
    const std::array<TShape*, 42> shapes = Form1->CellShapeFields();
    for (int row = 1; row <= 6; ++row) {
        for (int column = 1; column <= 7; ++column) {
            SCOPED_TRACE(CellName(row, column, ""));
            const ReadItem& cell = table->cells[static_cast<std::size_t>((row - 1) * 7 + column - 1)];
            EXPECT_EQ(cell.role, Role::Cell);
            EXPECT_EQ(cell.name, CellName(row, column, "leeg"));
            // The shape numbered down each column, column after column, shows this cell.
            const TShape* shape = shapes[static_cast<std::size_t>((column - 1) * 6 + row - 1)];
            EXPECT_EQ(cell.box, BoxOf(shape));
        }
    }
}

// A reader walking the table says each cell's row and column from the table's own numbering,
// which is the one in the cell's name.
TEST_F(AccessibilityTest, TheTableNumbersEachCellAsItsNameDoes)
{
    PROBE_NEEDS(TableNumbering);
    const std::vector<ReadItem> items = Surface();
    const ReadItem* table = TableOf(items);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->cells.size(), 42u);
    for (const ReadItem& cell : table->cells)
        EXPECT_EQ(CellName(cell.row, cell.column, "leeg"), cell.name);
}

TEST_F(AccessibilityTest, TheEntryBoxesSayWhoseTheyAreAndTheWaitingOneIsReportedDisabled)
{
    const auto entry = [](int player) {
        const std::string name = player == 1 ? "Kolom voor speler 1 (rood)" : "Kolom voor speler 2 (geel)";
        for (const ReadItem& item : Surface())
            if (item.name == name)
                return item;
        ADD_FAILURE() << "no entry box named " << name;
        return ReadItem{};
    };
    EXPECT_TRUE(entry(1).enabled);
    EXPECT_FALSE(entry(2).enabled);
    Play(1, "4");
    probe::Settle(std::chrono::milliseconds(0));
    EXPECT_FALSE(entry(1).enabled);
    EXPECT_TRUE(entry(2).enabled);
}

// Done when a game can be followed from the accessible tree alone: after every move, and after
// every refusal, the board read back from the cells' names is the rules' board.
TEST_F(AccessibilityTest, AScriptedGameIsFollowedFromTheCellNamesAlone)
{
    // No four until the last piece, which makes one: the board stays full after it.
    const std::vector<int> columns = FillingSequence(Ending::FourFillsBoard);
    TBoard before = Board;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE("move " + std::to_string(i + 1) + " into column " + std::to_string(columns[i]));
        const int player = PlayerToMove();
        ASSERT_NE(player, 0);
        if (i % 7 == 3) {
            Play(player, "9");
            EXPECT_EQ(Describe(BoardFromNames()), Describe(Board)) << "after a refusal";
        }
        Play(player, std::to_string(columns[i]));
        probe::Settle(std::chrono::milliseconds(0));
        const TBoard board = BoardFromNames();
        ASSERT_EQ(Describe(board), Describe(Board));
        int changed = 0;
        for (int row = 1; row <= 6; ++row)
            for (int column = 1; column <= 7; ++column)
                if (board[CellIndex(row, column)] != before[CellIndex(row, column)])
                    ++changed;
        EXPECT_EQ(changed, 1);
        before = board;
    }
    EXPECT_TRUE(BoardFull(Board));
    EXPECT_TRUE(FindFour(1) || FindFour(2));
}

} // namespace
