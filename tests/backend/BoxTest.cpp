// The plain message and the error box as the desktop shows them, on every backend: caught while
// open and read as a player sees them.

#include "Contract.h"
#include "Dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace contract;
using probe::SeenBox;

class Boxes : public WindowTest {};

TEST_F(Boxes, ThePlainMessageHasOneOkNoIconAndTheGivenCaptionAndTheWindowWaitsForIt)
{
    MakeWindow({400, 300}, {300, 200});
    AddControl(backend::ControlKind::Edit, "Edit1", {10, 10, 100, 21});
    ShowWindow();
    ASSERT_TRUE(probe::TakesInput(*window));
    bool windowWaited = false;
    const SeenBox box = probe::CatchBox(
        [] { backend::Toolkit().ShowMessage(backend::MessageKind::Plain, "Tornakel", "Speler 1 heeft gewonnen!"); },
        [this, &windowWaited] { windowWaited = !probe::TakesInput(*window); });
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.caption, "Tornakel");
    EXPECT_EQ(box.text, "Speler 1 heeft gewonnen!");
    EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(box.icon, SeenBox::Icon::None);
    EXPECT_TRUE(windowWaited);
    EXPECT_TRUE(probe::TakesInput(*window));
}

// Shown before any window, as at start-up, and over a window alike.
TEST_F(Boxes, TheErrorBoxHasTheStopIconBeforeAnyWindowAndOverOne)
{
    const SeenBox before = probe::CatchBox(
        [] { backend::Toolkit().ShowMessage(backend::MessageKind::Error, "Tornakel", "File not found."); });
    ASSERT_TRUE(before.seen);
    EXPECT_EQ(before.caption, "Tornakel");
    EXPECT_EQ(before.text, "File not found.");
    EXPECT_EQ(before.buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(before.icon, SeenBox::Icon::Stop);

    MakeWindow({400, 300}, {300, 200});
    AddControl(backend::ControlKind::Edit, "Edit1", {10, 10, 100, 21})->SetFocus();
    ShowWindow();
    ASSERT_EQ(Focused(), "Edit1");
    bool windowWaited = false;
    const SeenBox over = probe::CatchBox(
        [] { backend::Toolkit().ShowMessage(backend::MessageKind::Error, "Tornakel", "I/O error 32."); },
        [this, &windowWaited] { windowWaited = !probe::TakesInput(*window); });
    ASSERT_TRUE(over.seen);
    EXPECT_EQ(over.icon, SeenBox::Icon::Stop);
    EXPECT_EQ(over.buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(windowWaited) << "every window of the program waits for it";
    EXPECT_TRUE(probe::TakesInput(*window));
    probe::Activate(*window);
    Settle(20ms);
    EXPECT_EQ(Focused(), "Edit1");
}

// The line ends are the core's: through the core, as the game shows a box.
TEST_F(Boxes, ACarriageReturnStartsANewLineAndNothingInTheTextIsMarkup)
{
    const struct {
        const char* given;
        const char* shown;
    } cases[] = {
        {"Niemand heeft gewonnen!!\rHet spel begint op nieuw!!", "Niemand heeft gewonnen!!\nHet spel begint op nieuw!!"},
        {"Een\r\nTwee", "Een\nTwee"},
        {"Een\nTwee", "Een\nTwee"},
        {"Een\r\rTwee\r", "Een\n\nTwee\n"},
        {"<b>Kolom</b> &1 <i>vol</i> \xE2\x80\x94 r\xC3\xA9", "<b>Kolom</b> &1 <i>vol</i> \xE2\x80\x94 r\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const SeenBox box = probe::CatchBox([&c] { ShowMessage(c.given); });
        ASSERT_TRUE(box.seen);
        EXPECT_EQ(box.text, c.shown);
    }
}

} // namespace
