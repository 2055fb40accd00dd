// The windowed controls as a player first sees them: a memo that holds its text when the window
// first shows.

#include "WindowFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace wintest;
using backend::ControlKind;

TEST_F(WindowTest, AMemoHoldsTheTextItWasPromisedWhenTheWindowFirstShows)
{
    MakeWindow({420, 340}, {400, 300});
    backend::ControlPeer* memo = AddControl(ControlKind::Memo, "Memo1", {10, 10, 185, 200});
    // Many lines, one at a time, as the text file gives them to the core.
    std::string text;
    for (int line = 1; line <= 3000; ++line) {
        text += (line > 1 ? "\n" : "") + ("Regel " + std::to_string(line) + ": vier op een lijn");
        memo->SetTextLater([&text] { return text; });
    }
    int heldWhenShown = -1;
    core.onFirstShown = [&] { heldWhenShown = GetWindowTextLengthW(win32backend::HandleOf(memo)); };
    window->Show();

    // In the control itself, lines ending in CR LF: every character and line end of the text.
    const int expected = static_cast<int>(text.size()) + 2999;
    EXPECT_EQ(heldWhenShown, expected) << "the memo filled only after the window showed";
    Settle();
    EXPECT_EQ(GetWindowTextLengthW(win32backend::HandleOf(memo)), expected) << "filled once, not twice";
    EXPECT_EQ(memo->Text(), text);
}

} // namespace
