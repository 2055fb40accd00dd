// What happens when, on every backend: a memo's later text asked for once and overtaken by a text
// given since, the first showing of a window told once and while the window shows, a box opened
// over another box, and the focus the core gives while a box is open.

#include "Contract.h"

#include <gtest/gtest.h>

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

    // A memo's later text that counts how often it is asked for.
    std::function<std::string()> Counted(std::string text)
    {
        return [this, text = std::move(text)] {
            ++asked;
            return text;
        };
    }

    int asked = 0;
};

// However often it is called before the event loop turns, the later text is asked for once, then,
// and not while the call runs; what the memo shows until then is what it showed before.
TEST_F(Sequence, TheLaterTextIsAskedForOnceOnTheNextTurnOfTheLoop)
{
    ShowWindow();
    backend::ControlPeer* memo = Peer("Memo1");
    memo->SetText("een");
    for (const char* text : {"een\ntwee", "een\ntwee\ndrie", "een\ntwee\ndrie\nvier"})
        memo->SetTextLater(Counted(text));
    EXPECT_EQ(asked, 0) << "asked for before the loop turned";
    EXPECT_EQ(memo->Text(), "een");
    EXPECT_EQ(asked, 0) << "reading the memo asked for its later text";
    Settle(20ms);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(memo->Text(), "een\ntwee\ndrie\nvier") << "the last text given is the one shown";

    // And again after that turn.
    memo->SetTextLater(Counted("vijf"));
    Settle(20ms);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(memo->Text(), "vijf");
}

// The last call wins: a text given after the later one and before the loop turns is what the memo
// keeps, and the later one is never asked for.
TEST_F(Sequence, ATextGivenBeforeTheLoopTurnsOvertakesTheLaterText)
{
    ShowWindow();
    backend::ControlPeer* memo = Peer("Memo1");
    memo->SetTextLater(Counted("later"));
    memo->SetText("now");
    EXPECT_EQ(memo->Text(), "now");
    Settle(20ms);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(memo->Text(), "now");

    // A later text given after that is news again.
    memo->SetTextLater(Counted("after"));
    Settle(20ms);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(memo->Text(), "after");
}

// Told during the first Show, before it returns, with the window showing and its controls there
// to take the focus; never again for that window, and for a second window of its own.
TEST_F(Sequence, TheFirstShowIsToldOnceDuringShowWithTheWindowShowing)
{
    bool showingThen = false;
    core.onFirstShown = [this, &showingThen] {
        showingThen = window->Showing();
        Peer("Memo1")->SetFocus();
    };
    window->Hide();
    EXPECT_EQ(core.firstShown, 0) << "hiding a window never shown shows it";
    window->Show();
    EXPECT_EQ(core.firstShown, 1) << "not told before Show returned";
    EXPECT_TRUE(showingThen);
    probe::Activate(*window);
    Settle();
    EXPECT_EQ(Focused(), "Memo1");

    for (int again = 0; again < 2; ++again) {
        window->Hide();
        Settle(20ms);
        window->Show();
        Settle(20ms);
    }
    EXPECT_EQ(core.firstShown, 1);

    ScriptedCore secondCore;
    backend::WindowParams params;
    params.name = "Form2";
    params.caption = "Tweede";
    params.frame = {60, 60, 200, 150};
    params.background = kBackground;
    std::unique_ptr<backend::Window> second = backend::Toolkit().NewWindow(params, secondCore);
    second->Show();
    EXPECT_EQ(secondCore.firstShown, 1);
    EXPECT_EQ(core.firstShown, 1);
    second.reset();
    Settle(20ms);
}

// A box opened while another is open (a notice arriving under the first) stands over it: it is
// read, it returns first, and the first is still open under it and returns once closed.
TEST_F(Sequence, ABoxOpenedWhileAnotherIsOpenStandsOverItAndReturnsFirst)
{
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
