// What only Windows' accessibility asks of the backend: objects a reader still holds after their
// window has gone, and the window's thread left in its COM apartment (what a reader finds and
// hears is the backend contract's, tests/backend).

#include "AccessibleReading.h"
#include "WindowFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using namespace wintest;
using backend::AccessibleItem;
using backend::AccessibleRole;

long CountOf(IAccessible* object)
{
    long count = -1;
    return object->get_accChildCount(&count) == S_OK ? count : -1;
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

// A heading, a disc and a board of two rows and three columns, painted and described; an entry
// box named by the core, a disabled one, and a button above them.
class Accessible : public WindowTest, protected DescribedBoard {
protected:
    static void SetUpTestSuite() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

    void SetUp() override
    {
        WindowTest::SetUp();
        MakeWindow({420, 300}, {300, 200});
        DescribeTo(core);

        AddControls([this](backend::ControlKind kind, const std::string& name, backend::Rect box, bool enabled) {
            return AddControl(kind, name, box, enabled);
        });
        ShowWindow();
    }
};

// A reader may hold the objects it read after the window has gone: they answer that they are gone.
TEST_F(Accessible, ObjectsOutliveTheirWindow)
{
    Held<IAccessible> surface = ObjectOfWindow(Surface());
    ASSERT_TRUE(surface);
    Held<IAccessible> table = ObjectOf(surface.get(), 3);
    ASSERT_TRUE(table);
    ASSERT_EQ(CountOf(surface.get()), 6);
    ASSERT_EQ(NameOf(table.get(), 1), CellName(0, "leeg"));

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
    window->Show(true);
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
