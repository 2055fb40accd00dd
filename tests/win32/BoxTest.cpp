// Which window a box belongs to on Windows (what the box shows is the backend contract's,
// tests/backend).

#include "WindowFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace wintest;

class Boxes : public WindowTest {};

// The error box can stand before any window: the application's hidden window owns it, and
// every window of the program waits for it. The plain message belongs to the window it stands
// over.
TEST_F(Boxes, TheErrorBoxBelongsToTheApplicationAndTheMessageToItsWindow)
{
    const CaughtBox before = CatchBox(
        [] { backend::Toolkit().ShowMessage(backend::MessageKind::Error, "Tornakel", "File not found."); });
    ASSERT_TRUE(before.seen);
    EXPECT_EQ(before.owner, win32backend::ApplicationWindow());
    EXPECT_FALSE(IsWindowVisible(win32backend::ApplicationWindow())) << "the owner is never seen";

    MakeWindow({400, 300}, {300, 200});
    AddControl(backend::ControlKind::Edit, "Edit1", {10, 10, 100, 21})->SetFocus();
    ShowWindow();
    const CaughtBox over = CatchBox(
        [] { backend::Toolkit().ShowMessage(backend::MessageKind::Error, "Tornakel", "I/O error 32."); });
    ASSERT_TRUE(over.seen);
    EXPECT_EQ(over.owner, win32backend::ApplicationWindow());
    Settle(20ms);
    EXPECT_EQ(GetActiveWindow(), Frame()) << "the window is active again once the box is gone";
    EXPECT_EQ(Focused(), "Edit1");

    const CaughtBox plain = CatchBox(
        [] { backend::Toolkit().ShowMessage(backend::MessageKind::Plain, "Tornakel", "Speler 1 heeft gewonnen!"); });
    ASSERT_TRUE(plain.seen);
    EXPECT_EQ(plain.owner, Frame()) << "the window it stands over";
    Settle(20ms);
    EXPECT_EQ(GetActiveWindow(), Frame());
}

} // namespace
