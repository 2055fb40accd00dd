// What happens when, on every backend: what is asked for on the event loop's next turn, a window
// shown at once, a box opened over another box, and the focus the core gives while a box is open.

#include "Contract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace contract;
using backend::ControlKind;

class Sequence : public WindowTest {
protected:
    void SetUp() override
    {
        MakeWindow({420, 300}, {300, 200});
        AddControl(ControlKind::Edit, "Edit1", {10, 10, 100, 21});
        AddControl(ControlKind::Memo, "Memo1", {10, 40, 200, 100});
        AddControl(ControlKind::Button, "Button1", {120, 10, 75, 25});
        SetTabOrder({"Edit1", "Memo1", "Button1"});
    }

};

// What is given to Later runs on the loop's next turn, once each, in the order given, and not
// while the call runs; a control gone by then runs nothing.
TEST_F(Sequence, WhatIsGivenToLaterRunsOnceOnTheNextTurnAndNotAfterItsControlIsGone)
{
    ShowWindow();
    std::vector<std::string> ran;
    for (const char* name : {"Memo1", "Edit1", "Memo1"})
        Peer(name)->Later([&ran, name] { ran.push_back(name); });
    Peer("Memo1")->Later([this, &ran] {
        ran.push_back("text");
        Peer("Memo1")->SetText("een\ntwee");
    });
    EXPECT_TRUE(ran.empty()) << "ran before the loop turned";
    Settle(20ms);
    ASSERT_EQ(ran.size(), 4u);
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "Edit1"), 1);
    std::erase(ran, "Edit1");
    EXPECT_EQ(ran, (std::vector<std::string>{"Memo1", "Memo1", "text"})) << "a control's in the order given";
    EXPECT_EQ(Peer("Memo1")->Text(), "een\ntwee");
    Settle(20ms);
    EXPECT_EQ(ran.size(), 3u) << "ran again";

    bool afterGone = false;
    Peer("Edit1")->Later([&afterGone] { afterGone = true; });
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == "Edit1")
            peers[i].reset();
    Settle(20ms);
    EXPECT_FALSE(afterGone);
}

// Show shows the window at once: when it returns the window is showing and the focus the core
// gives then (its first focus) lands; a second window alike.
TEST_F(Sequence, AWindowShowsAtOnceAndTakesTheFocusGivenThen)
{
    window->Hide();
    EXPECT_FALSE(window->Showing()) << "hiding a window never shown shows it";
    window->Show(true);
    EXPECT_TRUE(window->Showing());
    Peer("Memo1")->SetFocus();
    probe::Activate(*window);
    Settle();
    EXPECT_EQ(Focused(), "Memo1");
    window->Hide();
    Settle(20ms);
    EXPECT_FALSE(window->Showing());

    ScriptedCore secondCore;
    backend::WindowParams params;
    params.name = "Form2";
    params.caption = "Tweede";
    params.frame = {60, 60, 200, 150};
    params.background = kBackground;
    std::unique_ptr<backend::Window> second = backend::Toolkit().NewWindow(params, secondCore);
    second->Show(true);
    EXPECT_TRUE(second->Showing());
    EXPECT_FALSE(window->Showing());
    second.reset();
    Settle(20ms);
}

// A box opened while another is open (a notice arriving under the first) stands over it: it is
// read, it returns first, and the first is still open under it and returns once closed.
TEST_F(Sequence, ABoxOpenedWhileAnotherIsOpenStandsOverItAndReturnsFirst)
{
    PROBE_NEEDS(BoxOverBox);
    ShowWindow();
    std::vector<std::string> returned;
    probe::SeenBox inner;
    bool windowWaited = false;
    const probe::SeenBox outer = probe::CatchBox(
        [&returned] {
            backend::Toolkit().ShowMessage(backend::MessageKind::Plain, "Tornakel", "Speler 1 heeft gewonnen!");
            returned.push_back("outer");
        },
        [&] {
            inner = probe::CatchBox([&returned] {
                backend::Toolkit().ShowMessage(backend::MessageKind::Error, "Tornakel", "I/O error 32.");
                returned.push_back("inner");
            });
            windowWaited = !probe::TakesInput(*window);
        });
    ASSERT_TRUE(outer.seen);
    EXPECT_EQ(outer.text, "Speler 1 heeft gewonnen!");
    ASSERT_TRUE(inner.seen) << "the second box was not shown while the first was open";
    EXPECT_EQ(inner.text, "I/O error 32.");
    EXPECT_EQ(inner.icon, probe::SeenBox::Icon::Stop);
    EXPECT_EQ(returned, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_TRUE(windowWaited) << "the window took input with the first box still open";
    EXPECT_TRUE(probe::TakesInput(*window));
}

// What the core does with the focus while a box is open (a handler that shows a box and then
// moves on) is where the focus is once the window is active again; the control that has it says
// so while the box is active over it.
TEST_F(Sequence, TheFocusGivenWhileABoxIsOpenIsWhereItIsAfterTheBox)
{
    ShowWindow();
    const struct {
        const char* before;
        const char* during;  // nullptr: the window keeps the focus itself
        std::string after;
    } cases[] = {
        {"Edit1", "Memo1", "Memo1"},
        {"Memo1", "Edit1", "Edit1"},
        {"Button1", nullptr, "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " then " + (c.during ? c.during : "the window"));
        Peer(c.before)->SetFocus();
        Settle(20ms);
        ASSERT_EQ(Focused(), c.before);
        bool heldDuring = false;
        const probe::SeenBox box = probe::CatchBox(
            [] { backend::Toolkit().ShowMessage(backend::MessageKind::Plain, "Venster", "Even"); },
            [this, &c, &heldDuring] {
                EXPECT_TRUE(Peer(c.before)->HasFocus()) << "the window's focus while the box is active";
                if (c.during) {
                    Peer(c.during)->SetFocus();
                    heldDuring = Peer(c.during)->HasFocus();
                } else {
                    window->KeepFocus();
                    heldDuring = !Peer(c.before)->HasFocus();
                }
            });
        EXPECT_TRUE(box.seen);
        EXPECT_TRUE(heldDuring) << "the control the focus was given to does not say it has it";
        probe::Activate(*window);
        Settle(20ms);
        EXPECT_EQ(Focused(), c.after);
    }
}

} // namespace
