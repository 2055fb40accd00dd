// The keyboard as a player uses it, on every backend: the first focus where the core says, Tab and
// Shift+Tab along the tab order the core keeps, keys that must press no button, a control that
// takes the focus with it when it is disabled or hidden, and a box that gives the focus back.

#include "Contract.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace contract;
using backend::ControlKind;
using probe::Key;

// Tab order differs from creation order; the disabled button and the hidden entry box come
// first in it and can take no focus.
class Keys : public WindowTest {
protected:
    void SetUp() override
    {
        MakeWindow({520, 300}, {400, 200});
        AddControl(ControlKind::Edit, "Edit1", {10, 10, 100, 21});
        AddControl(ControlKind::Button, "Button1", {10, 40, 75, 25}, false);
        AddControl(ControlKind::Button, "Button2", {100, 40, 75, 25});
        AddControl(ControlKind::Memo, "Memo1", {200, 10, 185, 100});
        AddControl(ControlKind::Edit, "Edit2", {10, 80, 100, 21}, true, false);
        SetTabOrder({"Button1", "Memo1", "Edit2", "Edit1", "Button2"});
        // As the core gives it once the window shows: to the first control in tab order that can
        // take it.
        window->Show(true);
        core.focus.FocusFirst();
        probe::Activate(*window);
        Settle();
    }

    void Focus(const std::string& name)
    {
        Peer(name)->SetFocus();
        Settle(20ms);
        ASSERT_EQ(Focused(), name);
    }
};

TEST_F(Keys, TheFirstFocusGoesWhereTheCoreSays)
{
    EXPECT_EQ(Focused(), "Memo1");
    EXPECT_TRUE(Peer("Memo1")->HasFocus());
}

// Tab in the memo moves on and types nothing; the key itself reaches no control.
TEST_F(Keys, TabAndShiftTabGoAlongTheTabOrderOverWhatCannotTakeTheFocus)
{
    const struct {
        bool backwards;
        std::vector<std::string> visited;
    } cases[] = {
        {false, {"Edit1", "Button2", "Memo1", "Edit1"}},
        {true, {"Button2", "Edit1", "Memo1", "Button2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.backwards ? "Shift+Tab" : "Tab");
        Focus("Memo1");
        std::vector<std::string> visited;
        for (std::size_t i = 0; i < c.visited.size(); ++i) {
            probe::Press(Key::Tab, c.backwards);
            visited.push_back(Focused());
        }
        EXPECT_EQ(visited, c.visited);
    }
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(Peer("Memo1")->Text(), "") << "no tab typed into the memo";
    EXPECT_EQ(Peer("Edit1")->Text(), "") << "no tab typed into the entry box";
}

// A refused entry stays in its box; tabbing back into the box, from either side, selects it, so
// that what the player types replaces it.
TEST_F(Keys, TabIntoAnEntryBoxSelectsItsTextSoTypingReplacesIt)
{
    // Tab order: Button1 (disabled), Memo1, Edit2 (hidden), Edit1, Button2.
    for (const auto& [from, backwards] : {std::pair{"Memo1", false}, std::pair{"Button2", true}}) {
        SCOPED_TRACE(std::string(from) + (backwards ? " then Shift+Tab" : " then Tab"));
        Peer("Edit1")->SetText("12");
        Focus(from);
        probe::Press(Key::Tab, backwards);
        ASSERT_EQ(Focused(), "Edit1");
        probe::Type("4");
        EXPECT_EQ(Peer("Edit1")->Text(), "4");
    }
}

TEST_F(Keys, EnterAndEscPressNoButtonAndEnterBreaksALineInTheMemo)
{
    for (const char* name : {"Edit1", "Button2"}) {
        SCOPED_TRACE(name);
        Focus(name);
        for (Key key : {Key::Return, Key::KeypadEnter, Key::Escape})
            probe::Press(key);
        EXPECT_TRUE(pressed.empty());
        EXPECT_TRUE(window->Showing());
        EXPECT_EQ(Focused(), name);
    }
    EXPECT_EQ(Peer("Edit1")->Text(), "");

    // The same way in, a space presses the focused button.
    probe::Press(Key::Space);
    EXPECT_EQ(pressed, std::vector<std::string>{"Button2"});

    Focus("Memo1");
    probe::Type("a");
    probe::Press(Key::Return);
    probe::Type("b");
    EXPECT_EQ(Peer("Memo1")->Text(), "a\nb");
}

// A control disabled or hidden while it has the focus takes it with it: no control has it and
// keys do nothing, until Tab or Shift+Tab goes on from that control.
TEST_F(Keys, AControlDisabledOrHiddenWithTheFocusLeavesItWithNoControlUntilTab)
{
    Peer("Edit1")->SetText("4");
    // Tab order: Button1 (disabled), Memo1, Edit2 (hidden), Edit1, Button2.
    const struct {
        const char* control;
        bool hide;
        bool backwards;
        const char* then;
    } cases[] = {
        {"Memo1", false, false, "Edit1"},   {"Edit1", false, false, "Button2"}, {"Button2", false, false, "Memo1"},
        {"Edit1", false, true, "Memo1"},    {"Button2", false, true, "Edit1"},  {"Memo1", false, true, "Button2"},
        {"Memo1", true, false, "Edit1"},    {"Edit1", true, true, "Memo1"},     {"Button2", true, false, "Memo1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + (c.hide ? " hidden" : " disabled") +
                     (c.backwards ? ", then Shift+Tab" : ", then Tab"));
        const auto allow = [this, &c](bool allowed) {
            c.hide ? SetVisible(c.control, allowed) : SetEnabled(c.control, allowed);
        };
        Focus(c.control);
        allow(false);
        Settle(20ms);
        EXPECT_EQ(Focused(), "(none)");
        EXPECT_TRUE(probe::IsActive(*window)) << "the window keeps the keys";
        probe::Press(Key::Space);
        probe::Type("5");
        probe::Press(Key::Return);
        EXPECT_EQ(Focused(), "(none)");
        EXPECT_TRUE(pressed.empty());
        EXPECT_EQ(Peer("Edit1")->Text(), "4");
        EXPECT_EQ(Peer("Memo1")->Text(), "");

        probe::Press(Key::Tab, c.backwards);
        EXPECT_EQ(Focused(), c.then);
        allow(true);
    }
}

// The focus leaves with the window when a box opens over it, and comes back to where it was
// when the window is active again.
TEST_F(Keys, ABoxOverTheWindowGivesTheFocusBackToWhereItWas)
{
    // The last box finds the focus with no control, and the control that last had it disabled:
    // it must not get it back, and Tab still goes on from it.
    const struct {
        const char* focused;
        bool disable;
        backend::MessageKind kind;
        std::string after;
    } cases[] = {
        {"Edit1", false, backend::MessageKind::Plain, "Edit1"},
        {"Button2", false, backend::MessageKind::Error, "Button2"},
        {"Button2", true, backend::MessageKind::Plain, "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.focused) + (c.disable ? ", disabled" : ""));
        Focus(c.focused);
        if (c.disable)
            SetEnabled(c.focused, false);
        const probe::SeenBox box =
            probe::CatchBox([&c] { backend::Toolkit().ShowMessage(c.kind, "Venster", "Even"); });
        EXPECT_TRUE(box.seen);
        // Active again, as a desktop makes the window a box stood over (Qt's offscreen platform
        // leaves that to the test).
        probe::Activate(*window);
        Settle(20ms);
        EXPECT_EQ(Focused(), c.after);
    }
    probe::Press(Key::Tab);
    EXPECT_EQ(Focused(), "Memo1");
}

} // namespace
