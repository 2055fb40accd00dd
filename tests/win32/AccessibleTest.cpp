// The surface as assistive technology reads it, through the system's accessibility interface:
// the painted items with their names, roles and places, a grid as a table of cells, the windowed
// controls by the names the core gives them, and a changed name announced once.

#include "AccessibleReading.h"
#include "WindowFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace wintest;
using backend::AccessibleItem;
using backend::AccessibleRole;

long CountOf(IAccessible* object)
{
    long count = -1;
    return object->get_accChildCount(&count) == S_OK ? count : -1;
}

RECT PlaceOf(IAccessible* object, long id = CHILDID_SELF)
{
    long left = 0, top = 0, width = 0, height = 0;
    if (object->accLocation(&left, &top, &width, &height, Child(id)) != S_OK)
        return {};
    return {left, top, left + width, top + height};
}

// A child of its own object, or nothing for a simple element.
Held<IAccessible> ObjectOf(IAccessible* parent, long id)
{
    Held<IDispatch> dispatch;
    if (parent->get_accChild(Child(id), dispatch.out()) != S_OK || !dispatch)
        return {};
    Held<IAccessible> object;
    dispatch->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(object.out()));
    return object;
}

// The names announced as changed on this thread, read back from the objects the events name.
std::vector<std::string>* heardNames = nullptr;

void CALLBACK Heard(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD)
{
    if (event != EVENT_OBJECT_NAMECHANGE || !heardNames)
        return;
    Held<IAccessible> source;
    VARIANT id;
    VariantInit(&id);
    if (AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(object), static_cast<DWORD>(child), source.out(), &id) !=
            S_OK ||
        id.vt != VT_I4)
        heardNames->push_back("(unreadable)");
    else
        heardNames->push_back(NameOf(source.get(), id.lVal));
}

// A heading, a disc and a board of two rows and three columns, painted and described; an entry
// box named by the core, a disabled one, and a button above them.
class Accessible : public WindowTest {
protected:
    static void SetUpTestSuite() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

    void SetUp() override
    {
        WindowTest::SetUp();
        MakeWindow({420, 300}, {300, 200});
        Describe(heading, AccessibleRole::Label, "TORNAKEL!!!", {10, 10, 100, 20});
        Describe(disc, AccessibleRole::Graphic, "Speler 1", {150, 10, 40, 40});
        AccessibleItem table;
        table.role = AccessibleRole::Table;
        table.key = &board;
        table.rows = 2;
        table.columns = 3;
        core.names[&board] = "Speelbord";
        core.boxes[&board] = {10, 60, 88, 59};
        for (int i = 0; i < 6; ++i) {
            AccessibleItem cell;
            cell.role = AccessibleRole::Cell;
            cell.key = &cells[i];
            cell.row = i / 3;
            cell.column = i % 3;
            core.names[&cells[i]] = CellName(i, "leeg");
            core.boxes[&cells[i]] = {10 + 29 * cell.column, 60 + 29 * cell.row, 30, 30};
            table.cells.push_back(cell);
        }
        core.accessible.push_back(table);
        for (const AccessibleItem& item : core.accessible)
            for (const AccessibleItem& cell : item.cells.empty() ? std::vector<AccessibleItem>{item} : item.cells)
                if (cell.role != AccessibleRole::Table)
                    core.painted.push_back(Square(core.boxes[cell.key], kWhite));

        AddControl(backend::ControlKind::Edit, "Edit1", {200, 60, 80, 21})
            ->SetAccessibleName("Kolom voor speler 1 (rood)");
        AddControl(backend::ControlKind::Edit, "Edit2", {200, 90, 80, 21}, false)
            ->SetAccessibleName("Kolom voor speler 2 (geel)");
        AddControl(backend::ControlKind::Button, "Button1", {200, 120, 80, 25});
        ShowWindow();
    }

    void Describe(const int& key, AccessibleRole role, const std::string& name, backend::Rect box)
    {
        AccessibleItem item;
        item.role = role;
        item.key = &key;
        core.accessible.push_back(item);
        core.names[&key] = name;
        core.boxes[&key] = box;
    }

    static std::string CellName(int index, const char* what)
    {
        return "rij " + std::to_string(index / 3 + 1) + ", kolom " + std::to_string(index % 3 + 1) + ": " + what;
    }

    RECT OnScreen(backend::Rect box) const
    {
        POINT corner{box.left, box.top};
        ClientToScreen(Surface(), &corner);
        return {corner.x, corner.y, corner.x + box.width, corner.y + box.height};
    }

    int heading = 0, disc = 0, board = 0;
    int cells[6] = {};
};

TEST_F(Accessible, TheSurfaceHoldsThePaintedItemsThenTheControls)
{
    EXPECT_EQ(core.described, 0) << "nothing is described before anyone asks";
    Held<IAccessible> surface = ObjectOfWindow(Surface());
    ASSERT_TRUE(surface);
    ASSERT_EQ(CountOf(surface.get()), 3 + 3);

    const struct {
        long id;
        long role;
        std::string name;
        const int* key;
    } painted[] = {
        {1, ROLE_SYSTEM_STATICTEXT, "TORNAKEL!!!", &heading},
        {2, ROLE_SYSTEM_GRAPHIC, "Speler 1", &disc},
    };
    for (const auto& c : painted) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ObjectOf(surface.get(), c.id)) << "a simple element";
        EXPECT_EQ(NameOf(surface.get(), c.id), c.name);
        EXPECT_EQ(RoleOf(surface.get(), c.id), c.role);
        const RECT place = PlaceOf(surface.get(), c.id), expected = OnScreen(core.boxes[c.key]);
        EXPECT_TRUE(EqualRect(&place, &expected));
        EXPECT_EQ(StateOf(surface.get(), c.id) & STATE_SYSTEM_INVISIBLE, 0);
    }

    Held<IAccessible> table = ObjectOf(surface.get(), 3);
    ASSERT_TRUE(table);
    EXPECT_EQ(NameOf(table.get()), "Speelbord");
    EXPECT_EQ(RoleOf(table.get()), ROLE_SYSTEM_TABLE);
    ASSERT_EQ(CountOf(table.get()), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(NameOf(table.get(), i + 1), CellName(i, "leeg"));
        EXPECT_EQ(RoleOf(table.get(), i + 1), ROLE_SYSTEM_CELL);
        const RECT place = PlaceOf(table.get(), i + 1), expected = OnScreen(core.boxes[&cells[i]]);
        EXPECT_TRUE(EqualRect(&place, &expected));
    }
    Held<IDispatch> parent;
    ASSERT_EQ(table->get_accParent(parent.out()), S_OK);
    EXPECT_TRUE(parent);

    // The windowed controls after them, in tab order, each as the system's object for its window.
    const char* const controls[] = {"Edit1", "Edit2", "Button1"};
    for (long i = 0; i < 3; ++i) {
        SCOPED_TRACE(controls[i]);
        Held<IAccessible> window = ObjectOf(surface.get(), 4 + i);
        ASSERT_TRUE(window);
        HWND hwnd = nullptr;
        EXPECT_EQ(WindowFromAccessibleObject(window.get(), &hwnd), S_OK);
        EXPECT_EQ(hwnd, win32backend::HandleOf(Peer(controls[i])));
    }
    EXPECT_EQ(core.described, 1) << "described once for all the questions";
}

TEST_F(Accessible, EntryBoxesAnswerToTheirNamesAndADisabledOneSaysSo)
{
    const struct {
        const char* control;
        std::string name;
        long role;
        bool unavailable;
    } cases[] = {
        {"Edit1", "Kolom voor speler 1 (rood)", ROLE_SYSTEM_TEXT, false},
        {"Edit2", "Kolom voor speler 2 (geel)", ROLE_SYSTEM_TEXT, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        Held<IAccessible> control = ObjectOfWindow(win32backend::HandleOf(Peer(c.control)));
        ASSERT_TRUE(control);
        EXPECT_EQ(NameOf(control.get()), c.name);
        EXPECT_EQ(RoleOf(control.get()), c.role);
        EXPECT_EQ((StateOf(control.get()) & STATE_SYSTEM_UNAVAILABLE) != 0, c.unavailable);
    }
    // Typing still reaches the box that answers to its name.
    Peer("Edit1")->SetText("4");
    EXPECT_EQ(Peer("Edit1")->Text(), "4");
}

TEST_F(Accessible, WhatLiesAtAPointOfTheScreenIsFound)
{
    const struct {
        const char* what;
        backend::Rect box;
        std::string name;
    } cases[] = {
        {"the heading", core.boxes[&heading], "TORNAKEL!!!"},
        {"a cell", core.boxes[&cells[4]], CellName(4, "leeg")},
        {"an entry box", {200, 60, 80, 21}, "Kolom voor speler 1 (rood)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RECT box = OnScreen(c.box);
        Held<IAccessible> found;
        VARIANT child;
        VariantInit(&child);
        ASSERT_EQ(AccessibleObjectFromPoint({box.left + 12, box.top + 12}, found.out(), &child), S_OK);
        ASSERT_EQ(child.vt, VT_I4);
        EXPECT_EQ(NameOf(found.get(), child.lVal), c.name);
    }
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

    const struct {
        const char* what;
        POINT at;  // in the surface
        std::string name;
    } cases[] = {
        {"the number's middle", {170, 30}, "1"},
        {"the disc beside the number", {155, 30}, "Speler 1"},
        {"the disc below the number", {170, 47}, "Speler 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        POINT point = c.at;
        ClientToScreen(Surface(), &point);
        Held<IAccessible> found;
        VARIANT child;
        VariantInit(&child);
        ASSERT_EQ(AccessibleObjectFromPoint(point, found.out(), &child), S_OK);
        ASSERT_EQ(child.vt, VT_I4);
        EXPECT_EQ(NameOf(found.get(), child.lVal), c.name);
    }
}

TEST_F(Accessible, AChangedNameIsAnnouncedOnceAndOnlyOnceSomeoneListens)
{
    std::vector<std::string> heard;
    heardNames = &heard;
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, Heard,
                                               GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);

    // Before any question, a change costs nothing and is not announced.
    core.names[&cells[5]] = CellName(5, "rood");
    core.LookChanged(&cells[5]);
    Settle(20ms);
    EXPECT_EQ(core.described, 0);
    EXPECT_TRUE(heard.empty());

    Held<IAccessible> surface = ObjectOfWindow(Surface());
    ASSERT_TRUE(surface);
    ASSERT_EQ(CountOf(surface.get()), 6);

    core.names[&cells[2]] = CellName(2, "geel");
    core.names[&heading] = "Speler 2 heeft gewonnen";
    for (const void* key : {static_cast<const void*>(&cells[2]), static_cast<const void*>(&cells[2]),
                            static_cast<const void*>(&cells[1]), static_cast<const void*>(&heading),
                            static_cast<const void*>(&disc)})
        core.LookChanged(key);  // repainted: twice for the new piece, and unchanged ones
    Settle(40ms);
    EXPECT_EQ(heard, (std::vector<std::string>{CellName(2, "geel"), "Speler 2 heeft gewonnen"}));

    // The board emptied: each changed cell once. The last cell was red when the tree was first
    // read, so its change back is news.
    heard.clear();
    for (int i : {2, 5})
        core.names[&cells[i]] = CellName(i, "leeg");
    for (const int& cell : cells)
        core.LookChanged(&cell);
    Settle(40ms);
    EXPECT_EQ(heard, (std::vector<std::string>{CellName(2, "leeg"), CellName(5, "leeg")}));

    UnhookWinEvent(hook);
    heardNames = nullptr;
}

// A new set of painted items is announced once someone has read the old one: a reader then
// reads the surface's children afresh.
TEST_F(Accessible, ANewSetOfItemsIsAnnouncedAsAReorderOfTheSurface)
{
    static std::vector<std::pair<HWND, LONG>> heard;
    heard.clear();
    const HWINEVENTHOOK hook = SetWinEventHook(
        EVENT_OBJECT_REORDER, EVENT_OBJECT_REORDER, nullptr,
        [](HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
            if (object == OBJID_CLIENT)
                heard.emplace_back(hwnd, child);
        },
        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);

    // Before any question, nobody is told.
    core.ItemsChanged();
    Settle(20ms);
    EXPECT_TRUE(heard.empty());

    Held<IAccessible> surface = ObjectOfWindow(Surface());
    ASSERT_TRUE(surface);
    ASSERT_EQ(CountOf(surface.get()), 6);
    core.accessible.erase(core.accessible.begin());  // the heading goes
    core.ItemsChanged();
    Settle(40ms);
    EXPECT_EQ(heard, (std::vector<std::pair<HWND, LONG>>{{Surface(), CHILDID_SELF}}));
    EXPECT_EQ(CountOf(surface.get()), 5);
    UnhookWinEvent(hook);
}

TEST_F(Accessible, NewItemsAreReadAfreshAndObjectsOutliveTheirWindow)
{
    Held<IAccessible> surface = ObjectOfWindow(Surface());
    ASSERT_TRUE(surface);
    Held<IAccessible> table = ObjectOf(surface.get(), 3);
    ASSERT_TRUE(table);
    ASSERT_EQ(CountOf(surface.get()), 6);

    core.accessible.erase(core.accessible.begin());  // the heading goes
    core.hidden[&disc] = true;
    core.ItemsChanged();
    EXPECT_EQ(CountOf(surface.get()), 5);
    EXPECT_EQ(NameOf(surface.get(), 1), "Speler 1");
    EXPECT_NE(StateOf(surface.get(), 1) & STATE_SYSTEM_INVISIBLE, 0);
    EXPECT_EQ(core.described, 2);

    peers.clear();
    window.reset();
    Settle(20ms);
    long count = 0;
    EXPECT_NE(table->get_accChildCount(&count), S_OK) << "gone with its window";
    EXPECT_NE(NameOf(table.get(), 1), CellName(0, "leeg"));
}

// Makes a window on this thread, has a reader in a thread of its own read it, and ends the process
// with 0 if this thread is then in a single-threaded apartment, saying what it found.
[[noreturn]] void ReadByAReaderAndSayTheApartment()
{
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    if (CoGetApartmentType(&type, &qualifier) != CO_E_NOTINITIALIZED) {
        std::fputs("[COM was set up before the window]\n", stderr);
        std::exit(2);
    }
    std::string failure;
    backend::Toolkit().Start(failure);
    ScriptedCore core;
    backend::WindowParams params;
    params.frame = {40, 40, 300, 200};
    std::unique_ptr<backend::Window> window = backend::Toolkit().NewWindow(params, core);
    window->Show();
    Settle();
    const HWND surface = win32backend::WindowOf(window.get())->Surface();
    long count = -1;
    std::atomic<bool> done{false};
    // In the apartment a reader's thread has.
    std::thread reader([surface, &count, &done] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (Held<IAccessible> object = ObjectOfWindow(surface))
            object->get_accChildCount(&count);
        CoUninitialize();
        done = true;
    });
    while (!done)
        Settle(10ms);  // the reader's questions come to this thread
    reader.join();
    const HRESULT answer = CoGetApartmentType(&type, &qualifier);
    std::fprintf(stderr, "[read %ld children; apartment %d]\n", count, answer == S_OK ? static_cast<int>(type) : -1);
    window.reset();
    std::exit(answer == S_OK && (type == APTTYPE_STA || type == APTTYPE_MAINSTA) ? 0 : 1);
}

// The window's thread stays in a single-threaded COM apartment once a reader has read the window:
// the system's media devices, opened on that thread, rely on it. Shown in a process of its own,
// whose thread nothing has set up COM on before.
TEST(AccessibleDeathTest, AfterAReaderTheWindowsThreadIsStillInASingleThreadedApartment)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ReadByAReaderAndSayTheApartment(), ::testing::ExitedWithCode(0),
                "\\[read 0 children; apartment ");
}

} // namespace
