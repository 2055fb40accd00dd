// The surface as assistive technology reads it, on every backend: the painted items with their
// names, roles and places, a grid as a table of cells, the windowed controls by the names the core
// gives them, what lies at a point, a changed name announced once, and a new set of items
// announced and read afresh.

#include "Contract.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace contract;
using backend::AccessibleItem;
using backend::AccessibleRole;
using probe::ReadItem;
using Role = ReadItem::Role;

// A heading, a disc and a board of two rows and three columns, painted and described; an entry
// box named by the core, a disabled one, and a button above them.
class Accessible : public WindowTest, protected DescribedBoard {
protected:
    void SetUp() override
    {
        MakeWindow({420, 300}, {300, 200});
        DescribeTo(core);

        AddControls([this](backend::ControlKind kind, const std::string& name, backend::Rect box, bool enabled) {
            return AddControl(kind, name, box, enabled);
        });
        ShowWindow();
    }
};

// Where assistive technology asks the program when it reads, the program describes the surface
// only then, and once for all of a reading's questions.
TEST_F(Accessible, NothingIsDescribedBeforeAReaderAsksAndThenOnce)
{
    PROBE_NEEDS(AssistiveTechnologyAsks);
    EXPECT_EQ(core.described, 0) << "nothing is described before anyone asks";
    ASSERT_EQ(probe::ReadSurface(*window).size(), 6u);
    EXPECT_EQ(probe::NameAt(*window, 22, 22), "TORNAKEL!!!");
    EXPECT_EQ(core.described, 1) << "described once for all the questions";
}

TEST_F(Accessible, TheSurfaceHoldsThePaintedItemsThenTheControls)
{
    const std::vector<ReadItem> items = probe::ReadSurface(*window);
    ASSERT_EQ(items.size(), 3u + 3u);

    const struct {
        Role role;
        std::string name;
        const int* key;
    } painted[] = {
        {Role::Label, "TORNAKEL!!!", &heading},
        {Role::Graphic, "Speler 1", &disc},
    };
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(painted[i].name);
        EXPECT_EQ(items[i].role, painted[i].role);
        EXPECT_EQ(items[i].name, painted[i].name);
        EXPECT_EQ(items[i].box, core.boxes[painted[i].key]);
        EXPECT_TRUE(items[i].visible);
    }

    const ReadItem& table = items[2];
    EXPECT_EQ(table.role, Role::Table);
    EXPECT_EQ(table.name, "Speelbord");
    ASSERT_EQ(table.cells.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table.cells[static_cast<std::size_t>(i)].role, Role::Cell);
        EXPECT_EQ(table.cells[static_cast<std::size_t>(i)].name, CellName(i, "leeg"));
        EXPECT_EQ(table.cells[static_cast<std::size_t>(i)].box, core.boxes[&cells[i]]);
    }

    // The windowed controls after them: the entry boxes by the names the core gave them, the
    // disabled one saying so, and the button by its caption (whose role the desktop's own
    // accessibility gives it: Wine's has none for a button).
    const struct {
        Role role;
        std::string name;
        bool enabled;
    } controls[] = {
        {Role::Edit, "Kolom voor speler 1 (rood)", true},
        {Role::Edit, "Kolom voor speler 2 (geel)", false},
        {Role::Other, "Button1", true},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(controls[i].name);
        if (controls[i].role != Role::Other) {
            EXPECT_EQ(items[3 + i].role, controls[i].role);
        }
        EXPECT_EQ(items[3 + i].name, controls[i].name);
        EXPECT_EQ(items[3 + i].enabled, controls[i].enabled);
    }

    // Typing still reaches the box that answers to its name.
    Peer("Edit1")->SetText("4");
    EXPECT_EQ(Peer("Edit1")->Text(), "4");
}

// The player's number is painted over their disc, as the game paints it: at a point of the
// number a reader finds the number, and around it the disc.
TEST_F(Accessible, AtAPointThePaintedItemOnTopIsFound)
{
    int number = 0;
    AccessibleItem label;
    label.role = AccessibleRole::Label;
    label.key = &number;
    core.accessible.insert(core.accessible.begin() + 2, label);  // after the disc, so above it
    core.names[&number] = "1";
    core.boxes[&number] = {162, 16, 16, 28};
    core.ItemsChanged();
    Settle(20ms);

    const struct {
        const char* what;
        int x, y;
        std::string name;
    } cases[] = {
        {"the heading", 22, 22, "TORNAKEL!!!"},
        {"a cell", 51, 101, CellName(4, "leeg")},
        {"an entry box", 212, 72, "Kolom voor speler 1 (rood)"},
        {"the number's middle", 170, 30, "1"},
        {"the disc beside the number", 155, 30, "Speler 1"},
        {"the disc below the number", 170, 47, "Speler 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(probe::NameAt(*window, c.x, c.y), c.name);
    }

    // A hidden item is not found where it would be, nor a hidden cell: its table is, between
    // the cells still shown.
    core.hidden[&disc] = true;
    core.hidden[&cells[4]] = true;
    core.ItemsChanged();
    Settle(20ms);
    EXPECT_NE(probe::NameAt(*window, 170, 47), "Speler 1");
    EXPECT_EQ(probe::NameAt(*window, 51, 101), "Speelbord");
}

// Before any reader, a change costs nothing.
TEST_F(Accessible, AChangeBeforeAnyReaderDescribesNothing)
{
    PROBE_NEEDS(AssistiveTechnologyAsks);
    core.names[&cells[5]] = CellName(5, "rood");
    core.LookChanged(&cells[5]);
    core.ItemsChanged();
    Settle(20ms);
    EXPECT_EQ(core.described, 0);
}

TEST_F(Accessible, AChangedNameIsAnnouncedOnceAndOnlyOnceSomeoneListens)
{
    PROBE_NEEDS(HearsAnnouncements);
    // Red when the listener first reads the tree (which a reader already there has read before).
    core.names[&cells[5]] = CellName(5, "rood");
    core.LookChanged(&cells[5]);

    probe::Listener heard(*window);
    ASSERT_EQ(probe::ReadSurface(*window).size(), 6u);
    EXPECT_EQ(core.described, 1);
    EXPECT_TRUE(heard.renamed.empty());

    core.names[&cells[2]] = CellName(2, "geel");
    core.names[&heading] = "Speler 2 heeft gewonnen";
    for (const void* key : {static_cast<const void*>(&cells[2]), static_cast<const void*>(&cells[2]),
                            static_cast<const void*>(&cells[1]), static_cast<const void*>(&heading),
                            static_cast<const void*>(&disc)})
        core.LookChanged(key);  // repainted: twice for the new piece, and unchanged ones
    Settle(40ms);
    EXPECT_EQ(heard.renamed, (std::vector<std::string>{CellName(2, "geel"), "Speler 2 heeft gewonnen"}));

    // The board emptied: each changed cell once. The last cell was red when the tree was first
    // read, so its change back is news.
    heard.renamed.clear();
    for (int i : {2, 5})
        core.names[&cells[i]] = CellName(i, "leeg");
    for (const int& cell : cells)
        core.LookChanged(&cell);
    Settle(40ms);
    EXPECT_EQ(heard.renamed, (std::vector<std::string>{CellName(2, "leeg"), CellName(5, "leeg")}));
}

// A new set of painted items is announced once someone has read the old one.
TEST_F(Accessible, ANewSetOfItemsIsAnnouncedOnceTheOldOneWasRead)
{
    PROBE_NEEDS(HearsAnnouncements);
    probe::Listener heard(*window);
    ASSERT_EQ(probe::ReadSurface(*window).size(), 6u);
    core.accessible.erase(core.accessible.begin());
    core.ItemsChanged();
    Settle(40ms);
    EXPECT_EQ(heard.newChildren, 1);
}

// A reader then reads the surface's children afresh.
TEST_F(Accessible, ANewSetOfItemsIsReadAfresh)
{
    ASSERT_EQ(probe::ReadSurface(*window).size(), 6u);
    core.accessible.erase(core.accessible.begin());  // the heading goes
    core.hidden[&disc] = true;
    core.ItemsChanged();
    Settle(40ms);

    const std::vector<ReadItem> items = probe::ReadSurface(*window);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].name, "Speler 1");
    EXPECT_FALSE(items[0].visible);
    EXPECT_EQ(items[1].name, "Speelbord");
    EXPECT_EQ(core.described, 2);
}

} // namespace
