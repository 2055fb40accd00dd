// The window as assistive technology finds it through Qt: the painted labels, discs and cells
// among the surface's children, the board as a table, the entry boxes' names and states, and a
// whole game followed from the cells' names. The same tree on the desktop's accessibility bus,
// with what it announces, is tested in tests/e2e/linux/a11y.py.

#include "WindowFixture.h"

#include "FindFour.h"
#include "QtBackend_p.h"

#include <QAccessible>
#include <QAccessibleInterface>


using namespace windowtest;

namespace {

QAccessibleInterface* SurfaceAccessible()
{
    return QAccessible::queryAccessibleInterface(qtbackend::WindowOf(Form1->Window())->surface());
}

std::string NameOf(const QAccessibleInterface* accessible)
{
    return accessible->text(QAccessible::Name).toStdString();
}

QAccessibleInterface* Table()
{
    QAccessibleInterface* surface = SurfaceAccessible();
    for (int i = 0; i < surface->childCount(); ++i)
        if (surface->child(i)->role() == QAccessible::Table)
            return surface->child(i);
    return nullptr;
}

// The screen's rectangle of a control placed on the form's surface.
QRect ScreenBox(const TControl* control)
{
    const QPoint topLeft = qtbackend::WindowOf(Form1->Window())->surface()->mapToGlobal(QPoint(control->Left, control->Top));
    return {topLeft, QSize(control->Width, control->Height)};
}

// Qt's offscreen platform has no accessibility bridge: the tree can be read here, but what it
// announces reaches the desktop's bus only, and tests/e2e/linux/a11y.py listens there.
class AccessibilityTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ShowWindow();
    }
};

std::string CellName(int row, int column, const char* piece)
{
    return "rij " + std::to_string(row) + ", kolom " + std::to_string(column) + ": " + piece;
}

// The board as the table's cell names tell it, without looking at anything else.
TBoard BoardFromNames()
{
    TBoard board = NewGameBoard();
    QAccessibleInterface* table = Table();
    for (int i = 0; i < table->childCount(); ++i) {
        const std::string name = NameOf(table->child(i));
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

} // namespace

TEST_F(AccessibilityTest, PaintedControlsComeFirstInCreationOrderWithTheBoardAsOneTable)
{
    struct Expected {
        QAccessible::Role role;
        std::string name;
        const TControl* control;  // whose box it has; none for the table
    };
    const std::vector<Expected> painted = {
        {QAccessible::StaticText, "TORNAKEL!!!", Form1->Label1},
        {QAccessible::StaticText, "1", Form1->Label2},
        {QAccessible::StaticText, "2", Form1->Label3},
        {QAccessible::StaticText, "3", Form1->Label4},
        {QAccessible::StaticText, "4", Form1->Label5},
        {QAccessible::Table, "Speelbord", nullptr},
        {QAccessible::StaticText, "5", Form1->Label6},
        {QAccessible::StaticText, "6", Form1->Label7},
        {QAccessible::StaticText, "7", Form1->Label8},
        {QAccessible::Graphic, "Schijf van speler 1 (rood)", Form1->Shape43},
        {QAccessible::Graphic, "Schijf van speler 2 (geel)", Form1->Shape44},
        {QAccessible::StaticText, "1", Form1->Label9},
        {QAccessible::StaticText, "2", Form1->Label10},
    };
    const std::vector<std::pair<QAccessible::Role, std::string>> windowed = {
        {QAccessible::EditableText, ""},
        {QAccessible::EditableText, "Kolom voor speler 1 (rood)"},
        {QAccessible::EditableText, "Kolom voor speler 2 (geel)"},
        {QAccessible::Button, "Speler 1"},
        {QAccessible::Button, "Speler 2"},
        {QAccessible::Button, "Spel opnieuw"},
        {QAccessible::Button, "Wil je naar muziek luisteren tijdens het spel?"},
        {QAccessible::Button, "Stoppen met musiek?"},
    };

    QAccessibleInterface* surface = SurfaceAccessible();
    ASSERT_EQ(surface->childCount(), static_cast<int>(painted.size() + windowed.size()));
    for (int i = 0; i < surface->childCount(); ++i) {
        SCOPED_TRACE("child " + std::to_string(i));
        QAccessibleInterface* child = surface->child(i);
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->isValid());
        EXPECT_EQ(surface->indexOfChild(child), i);
        EXPECT_EQ(child->parent(), surface);
        if (i < static_cast<int>(painted.size())) {
            const Expected& expected = painted[static_cast<std::size_t>(i)];
            EXPECT_EQ(child->role(), expected.role);
            EXPECT_EQ(NameOf(child), expected.name);
            EXPECT_FALSE(child->state().invisible);
            const QRect box = expected.control ? ScreenBox(expected.control)
                                               : ScreenBox(Form1->Shape1).united(ScreenBox(Form1->Shape42));
            EXPECT_EQ(child->rect(), box);
        } else {
            const auto& [role, name] = windowed[static_cast<std::size_t>(i) - painted.size()];
            EXPECT_EQ(child->role(), role);
            EXPECT_EQ(NameOf(child), name);
        }
    }

    // What lies on top at a point: a number over its disc, a button over the surface.
    auto centre = [](const TControl* control) { return ScreenBox(control).center(); };
    EXPECT_EQ(NameOf(surface->childAt(centre(Form1->Label9).x(), centre(Form1->Label9).y())), "1");
    const QPoint discEdge = ScreenBox(Form1->Shape43).topLeft() + QPoint(32, 4);
    EXPECT_EQ(NameOf(surface->childAt(discEdge.x(), discEdge.y())), "Schijf van speler 1 (rood)");
    EXPECT_EQ(NameOf(surface->childAt(centre(Form1->Button3).x(), centre(Form1->Button3).y())), "Spel opnieuw");
    EXPECT_EQ(surface->childAt(centre(Form1->Shape20).x(), centre(Form1->Shape20).y())->role(), QAccessible::Table);
}

TEST_F(AccessibilityTest, TheTableHasSixRowsOfSevenCellsEachNamedByItsPlaceAndAtItsShape)
{
    QAccessibleInterface* table = Table();
    ASSERT_NE(table, nullptr);
    QAccessibleTableInterface* grid = table->tableInterface();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 6);
    EXPECT_EQ(grid->columnCount(), 7);
    ASSERT_EQ(table->childCount(), 42);
    const std::array<TShape*, 42> shapes = Form1->CellShapeFields();
    for (int row = 1; row <= 6; ++row) {
        for (int column = 1; column <= 7; ++column) {
            SCOPED_TRACE(CellName(row, column, ""));
            QAccessibleInterface* cell = grid->cellAt(row - 1, column - 1);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->role(), QAccessible::Cell);
            EXPECT_EQ(NameOf(cell), CellName(row, column, "leeg"));
            EXPECT_EQ(table->indexOfChild(cell), (row - 1) * 7 + column - 1);
            EXPECT_EQ(cell->parent(), table);
            ASSERT_NE(cell->tableCellInterface(), nullptr);
            EXPECT_EQ(cell->tableCellInterface()->rowIndex(), row - 1);
            EXPECT_EQ(cell->tableCellInterface()->columnIndex(), column - 1);
            EXPECT_EQ(cell->tableCellInterface()->table(), table);
            // The shape numbered down each column, column after column, shows this cell.
            const TShape* shape = shapes[static_cast<std::size_t>((column - 1) * 6 + row - 1)];
            EXPECT_EQ(cell->rect(), ScreenBox(shape));
            const QPoint middle = ScreenBox(shape).center();
            EXPECT_EQ(table->childAt(middle.x(), middle.y()), cell);
        }
    }
    EXPECT_EQ(grid->cellAt(6, 0), nullptr);
    EXPECT_EQ(grid->cellAt(0, 7), nullptr);
}

TEST_F(AccessibilityTest, TheEntryBoxesSayWhoseTheyAreAndTheWaitingOneIsReportedDisabled)
{
    auto entry = [](int player) { return QAccessible::queryAccessibleInterface(qtbackend::WidgetOf(EditOf(player)->Peer())); };
    EXPECT_EQ(NameOf(entry(1)), "Kolom voor speler 1 (rood)");
    EXPECT_EQ(NameOf(entry(2)), "Kolom voor speler 2 (geel)");
    EXPECT_FALSE(entry(1)->state().disabled);
    EXPECT_TRUE(entry(2)->state().disabled);
    Play(1, "4");
    EXPECT_TRUE(entry(1)->state().disabled);
    EXPECT_FALSE(entry(2)->state().disabled);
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
