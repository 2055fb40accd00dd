// The plain message and the error box as the system shows them: caught while open and read as
// a player sees them.

#include "WindowFixture.h"

#include <gtest/gtest.h>

#include <string>

// The core's plain message, as the game shows it (declared in Dialogs.h, which cannot stand beside
// the system's header: both declare a MessageBeep).
void ShowMessage(const std::string& text);

namespace {

using namespace wintest;

class Boxes : public WindowTest {};

TEST_F(Boxes, ThePlainMessageHasOneOkNoIconAndTheGivenCaption)
{
    MakeWindow({400, 300}, {300, 200});
    AddControl(backend::ControlKind::Edit, "Edit1", {10, 10, 100, 21});
    ShowWindow();
    bool windowWaited = false;
    const CaughtBox box = CatchBox(
        [] { backend::Toolkit().ShowMessage(backend::MessageKind::Plain, "Tornakel", "Speler 1 heeft gewonnen!"); },
        [this, &windowWaited](HWND) { windowWaited = !IsWindowEnabled(Frame()); });
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.caption, L"Tornakel");
    EXPECT_EQ(box.text, L"Speler 1 heeft gewonnen!");
    EXPECT_EQ(box.buttons, std::vector<std::wstring>{L"OK"});
    EXPECT_EQ(box.icon, nullptr);
    EXPECT_EQ(box.owner, Frame()) << "the window it stands over";
    EXPECT_TRUE(windowWaited);
    EXPECT_TRUE(IsWindowEnabled(Frame()));
}

// Shown before any window, as at start-up, and over a window alike.
TEST_F(Boxes, TheErrorBoxHasTheStopIconAndBelongsToTheApplication)
{
    const HICON stop = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_HAND));
    const CaughtBox before = CatchBox(
        [] { backend::Toolkit().ShowMessage(backend::MessageKind::Error, "Tornakel", "File not found."); });
    ASSERT_TRUE(before.seen);
    EXPECT_EQ(before.caption, L"Tornakel");
    EXPECT_EQ(before.text, L"File not found.");
    EXPECT_EQ(before.buttons, std::vector<std::wstring>{L"OK"});
    EXPECT_EQ(before.icon, stop);
    EXPECT_EQ(before.owner, win32backend::ApplicationWindow());
    EXPECT_FALSE(IsWindowVisible(win32backend::ApplicationWindow())) << "the owner is never seen";

    MakeWindow({400, 300}, {300, 200});
    AddControl(backend::ControlKind::Edit, "Edit1", {10, 10, 100, 21})->SetFocus();
    ShowWindow();
    ASSERT_EQ(Focused(), "Edit1");
    bool windowWaited = false;
    const CaughtBox over = CatchBox(
        [] { backend::Toolkit().ShowMessage(backend::MessageKind::Error, "Tornakel", "I/O error 32."); },
        [this, &windowWaited](HWND) { windowWaited = !IsWindowEnabled(Frame()); });
    ASSERT_TRUE(over.seen);
    EXPECT_EQ(over.icon, stop);
    EXPECT_EQ(over.owner, win32backend::ApplicationWindow());
    EXPECT_TRUE(windowWaited) << "every window of the program waits for it";
    Settle(20ms);
    EXPECT_TRUE(IsWindowEnabled(Frame()));
    EXPECT_EQ(GetActiveWindow(), Frame());
    EXPECT_EQ(Focused(), "Edit1");
}

TEST_F(Boxes, ACarriageReturnStartsANewLineAndNothingInTheTextIsMarkup)
{
    const struct {
        const char* given;
        std::wstring shown;
    } cases[] = {
        {"Een\rTwee", L"Een\r\nTwee"},
        {"Een\r\nTwee", L"Een\r\nTwee"},
        {"Een\r\rTwee\r", L"Een\r\n\r\nTwee\r\n"},
        {"Kolom &1 <b>vol</b> \xE2\x80\x94 r\xC3\xA9", L"Kolom &1 <b>vol</b> \u2014 r\u00E9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // The line ends are the core's: through the core, as the game shows a box.
        const CaughtBox box = CatchBox([&c] { ShowMessage(c.given); });
        ASSERT_TRUE(box.seen);
        EXPECT_EQ(box.text, c.shown);
    }
}

} // namespace
