// How the Windows window scrolls: the scroll bar's lines and pages, its thumb dragged, and the wheel (that a bar
// shows where the surface does not fit, and that the surface and its controls move together, is
// the backend contract's, tests/backend).

#include "WindowFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace wintest;
using backend::ControlKind;

// ---- scrolling ----

class Scrolling : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        MakeWindow({320, 260}, {1, 1});
        ShowWindow();
        bare = window->ClientSize();
        ASSERT_GT(bare.width, 200);
        ASSERT_GT(bare.height, 150);
    }

    // Where a control's outer top left corner stands in the window's client area.
    POINT PlaceOf(const backend::ControlPeer* peer) const
    {
        RECT outer{};
        GetWindowRect(win32backend::HandleOf(peer), &outer);
        POINT place{outer.left, outer.top};
        ScreenToClient(Frame(), &place);
        return place;
    }

    backend::Size bare;  // the client area without scroll bars
};

TEST_F(Scrolling, ScrollingMovesPaintedControlsAndWindowedOnesTogether)
{
    const int right = bare.width + 150;
    window->SetExtent({right + 50, bare.height - 40});
    core.painted = {Square({right - 65, 20, 65, 65}, kRed)};
    const backend::ControlPeer* button = AddControl(ControlKind::Button, "Button1", {right - 65, 100, 65, 25});
    window->InvalidateAll();
    Settle();
    ASSERT_TRUE(window->HorzScrollBarVisible());
    const int width = window->ClientSize().width;
    const int range = right + 50 - width;  // how far it scrolls

    const struct {
        const char* what;
        UINT message;
        WORD request;
        int expected;
    } steps[] = {
        {"one line on", WM_HSCROLL, SB_LINEDOWN, 8},
        {"to the end", WM_HSCROLL, SB_BOTTOM, range},
        {"a page back", WM_HSCROLL, SB_PAGEUP, std::max(range - width, 0)},
        {"to the start", WM_HSCROLL, SB_TOP, 0},
        {"no further than the start", WM_HSCROLL, SB_LINEUP, 0},
        {"a page on, no further than the end", WM_HSCROLL, SB_PAGEDOWN, std::min(width, range)},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        SendMessageW(Frame(), step.message, MAKEWPARAM(step.request, 0), 0);
        Settle(20ms);
        EXPECT_EQ(GetScrollPos(Frame(), SB_HORZ), step.expected);
        EXPECT_EQ(PlaceOf(button).x, right - 65 - step.expected);
        EXPECT_EQ(PlaceOf(button).y, 100);
        // The square's inside, where the window shows it now.
        const Pixels pixels(Frame());
        const int x = right - 30 - step.expected;
        if (x < width) {
            EXPECT_EQ(pixels.At(x, 50), kRed);
            EXPECT_EQ(pixels.At(x, 90), kBackground);
        }
    }
    EXPECT_GT(range, 8) << "the steps above were meant to move";
}

// The window opens partly beyond the screen's left edge, as the game's does; turning the wheel
// towards the player moves the surface up to show what lies below, three lines a notch, and no
// further than its ends.
TEST_F(Scrolling, TheWheelScrollsTheSurfaceThreeLinesANotchTheWayItTurns)
{
    const int bottom = bare.height + 300;
    window->SetExtent({bare.width - 40, bottom});
    const backend::ControlPeer* button = AddControl(ControlKind::Button, "Button1", {20, bottom - 40, 65, 25});
    RECT frame{};
    GetWindowRect(Frame(), &frame);
    SetWindowPos(Frame(), nullptr, -57, frame.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetForegroundWindow(Frame());
    SetFocus(Frame());
    Settle();
    ASSERT_TRUE(window->VertScrollBarVisible());
    ASSERT_FALSE(window->HorzScrollBarVisible());
    const int range = bottom - window->ClientSize().height;
    POINT over{100, 40};  // on the screen, in the window
    ClientToScreen(Frame(), &over);
    ASSERT_GT(over.x, 0);
    SetCursorPos(over.x, over.y);

    const auto turn = [](int notches) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = MOUSEEVENTF_WHEEL;
        input.mi.mouseData = static_cast<DWORD>(notches * WHEEL_DELTA);
        SendInput(1, &input, sizeof input);
        Settle(30ms);
    };
    const struct {
        const char* what;
        int notches;  // away from the player, as a wheel counts them
        int expected;
    } steps[] = {
        {"one notch towards the player", -1, 24},
        {"two more", -2, 72},
        {"one back", 1, 48},
        {"far towards the player, to the end", -100, range},
        {"far back, to the start", 100, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        turn(step.notches);
        EXPECT_EQ(GetScrollPos(Frame(), SB_VERT), step.expected);
        EXPECT_EQ(PlaceOf(button).y, bottom - 40 - step.expected) << "the surface moved with the bar";
        EXPECT_EQ(PlaceOf(button).x, 20);
    }
    EXPECT_GT(range, 72) << "the steps above were meant to move";
}

// A drag of the bar's thumb, step by step on the system's own timer: the system tracks the thumb
// in a loop of its own until the button is let go, and dispatches the timer's messages there.
struct ThumbDrag {
    static constexpr int kDone = 4;
    POINT from{}, to{};
    int step = 0;
    std::function<void()> whileHeld;  // called with the thumb moved, the button still down

    static ThumbDrag*& Current()
    {
        static ThumbDrag* drag = nullptr;
        return drag;
    }

    static void Mouse(POINT at, DWORD button)
    {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | button;
        SendInput(1, &input, sizeof input);
    }

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        ThumbDrag* drag = Current();
        // Not before the system has taken the press and holds the mouse for the thumb.
        if (!drag || drag->step == kDone || (drag->step == 0 && !GetCapture()))
            return;
        switch (drag->step++) {
        case 0: Mouse({drag->from.x, (drag->from.y + drag->to.y) / 2}, 0); break;
        case 1: Mouse(drag->to, 0); break;
        case 2: break;  // a tick for the last move to arrive
        default:
            drag->whileHeld();
            Mouse(drag->to, MOUSEEVENTF_LEFTUP);
            break;
        }
    }
};

// The surface follows the thumb while it is dragged, as a player expects to see it move, not
// only once the mouse is let go; and stays where the drag left it.
TEST_F(Scrolling, DraggingTheThumbScrollsTheSurfaceWhileTheMouseIsHeld)
{
    const int bottom = bare.height + 400;
    window->SetExtent({bare.width - 40, bottom});
    const backend::ControlPeer* button = AddControl(ControlKind::Button, "Button1", {20, bottom - 40, 65, 25});
    SetForegroundWindow(Frame());
    Settle();
    ASSERT_TRUE(window->VertScrollBarVisible());
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(Frame(), OBJID_VSCROLL, &bar));
    ThumbDrag drag;
    drag.from = {(bar.rcScrollBar.left + bar.rcScrollBar.right) / 2,
                 bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2};
    drag.to = {drag.from.x, drag.from.y + 60};
    int heldAt = -1, placeHeld = 0;
    drag.whileHeld = [&] {
        heldAt = GetScrollPos(Frame(), SB_VERT);
        placeHeld = PlaceOf(button).y;
    };
    ThumbDrag::Current() = &drag;
    const UINT_PTR timer = SetTimer(nullptr, 0, 60, &ThumbDrag::Tick);
    ThumbDrag::Mouse(drag.from, MOUSEEVENTF_LEFTDOWN);
    for (int i = 0; i < 250 && drag.step < ThumbDrag::kDone; ++i)
        Settle(20ms);
    KillTimer(nullptr, timer);
    ThumbDrag::Current() = nullptr;
    Settle(40ms);

    ASSERT_EQ(drag.step, ThumbDrag::kDone) << "the drag did not run to its end";
    EXPECT_GT(heldAt, 0) << "nothing scrolled while the thumb was held";
    EXPECT_EQ(placeHeld, bottom - 40 - heldAt) << "the surface did not follow the thumb while it was held";
    EXPECT_EQ(GetScrollPos(Frame(), SB_VERT), heldAt) << "it scrolled on when the thumb was let go";
    EXPECT_EQ(PlaceOf(button).y, bottom - 40 - heldAt);
}

} // namespace
