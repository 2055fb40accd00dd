// The window around the surface, on every backend: a scroll bar in each direction the surface
// does not fit, the surface and its windowed controls scrolled together, a window made wider
// moving nothing, and Tab bringing the control it goes to into view.

#include "Contract.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace contract;
using backend::ControlKind;

class Scrolling : public WindowTest {
protected:
    void SetUp() override
    {
        MakeWindow({320, 260}, {1, 1});
        ShowWindow();
        bare = window->ClientSize();
        ASSERT_GT(bare.width, 200);
        ASSERT_GT(bare.height, 150);
    }

    backend::Size bare;  // the client area without scroll bars
};

TEST_F(Scrolling, ABarShowsInEachDirectionWhoseExtentExceedsTheClientArea)
{
    // How much room each bar takes, as this desktop draws them.
    window->SetExtent({bare.width + 10, bare.height + 10});
    Settle(20ms);
    const int bar = bare.width - window->ClientSize().width, barHeight = bare.height - window->ClientSize().height;
    ASSERT_GT(bar, 0);
    ASSERT_GT(barHeight, 0);

    const struct {
        const char* what;
        int wider, taller;  // the extent against the bare client area
        bool horizontal, vertical;
    } cases[] = {
        {"fits exactly", 0, 0, false, false},
        {"fits with room", -40, -40, false, false},
        {"too wide", 10, -40, true, false},
        {"too tall", -40, 10, false, true},
        {"too wide and too tall", 10, 10, true, true},
        // The vertical bar takes room from the width, which then no longer suffices.
        {"too tall and just narrow enough", -5, 10, true, true},
        {"too wide and just low enough", 10, -5, true, true},
        {"back to fitting", -40, -40, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->SetExtent({bare.width + c.wider, bare.height + c.taller});
        Settle(20ms);
        EXPECT_EQ(window->HorzScrollBarVisible(), c.horizontal);
        EXPECT_EQ(window->VertScrollBarVisible(), c.vertical);
        const backend::Size client = window->ClientSize();
        EXPECT_EQ(client.width, bare.width - (c.vertical ? bar : 0));
        EXPECT_EQ(client.height, bare.height - (c.horizontal ? barHeight : 0));
        EXPECT_EQ(probe::ShowsScrollBar(*window, true), c.horizontal) << "as the desktop shows it";
        EXPECT_EQ(probe::ShowsScrollBar(*window, false), c.vertical) << "as the desktop shows it";
    }
}

TEST_F(Scrolling, WideningTheWindowTakesTheBarAwayAndMovesNothing)
{
    PROBE_NEEDS(ResizableWindow);
    window->SetExtent({bare.width + 30, bare.height - 40});
    const backend::ControlPeer* edit = AddControl(ControlKind::Edit, "Edit1", {10, 10, 100, 21});
    Settle(20ms);
    ASSERT_TRUE(window->HorzScrollBarVisible());

    probe::Widen(*window, 40);
    Settle(20ms);
    EXPECT_FALSE(window->HorzScrollBarVisible());
    EXPECT_FALSE(window->VertScrollBarVisible());
    EXPECT_EQ(probe::PlaceOf(*edit, *window), (backend::Rect{10, 10, 100, 21}));
}

TEST_F(Scrolling, ScrollingMovesPaintedControlsAndWindowedOnesTogether)
{
    const int right = bare.width + 150, bottom = bare.height + 100;
    window->SetExtent({right + 50, bottom + 30});
    core.painted = {Square({right - 65, bottom - 65, 65, 65}, kRed)};
    const backend::ControlPeer* button = AddControl(ControlKind::Button, "Button1", {right - 65, bottom + 2, 65, 25});
    window->InvalidateAll();
    Settle();
    ASSERT_TRUE(window->HorzScrollBarVisible());
    ASSERT_TRUE(window->VertScrollBarVisible());
    const backend::Size client = window->ClientSize();
    const int rangeX = right + 50 - client.width, rangeY = bottom + 30 - client.height;

    for (const bool end : {true, false, true}) {
        SCOPED_TRACE(end ? "to the end" : "to the start");
        probe::ScrollAll(*window, end);
        Settle();
        const int x = end ? rangeX : 0, y = end ? rangeY : 0;
        EXPECT_EQ(probe::PlaceOf(*button, *window), (backend::Rect{right - 65 - x, bottom + 2 - y, 65, 25}));
        // The square's inside and just beside it, where the window shows them now.
        const probe::Image pixels = probe::Grab(*window);
        if (end) {
            EXPECT_EQ(pixels.At(right - 30 - x, bottom - 30 - y), kRed);
            EXPECT_EQ(pixels.At(right - 70 - x, bottom - 30 - y), kBackground);
            EXPECT_EQ(pixels.At(right - 30 - x, bottom - 70 - y), kBackground);
        } else {
            EXPECT_EQ(pixels.CountOther({0, 0, client.width, client.height}, kBackground), 0)
                << "the square lies beyond the window's right edge";
        }
    }
}

// A window narrower and lower than its layout: Tab and Shift+Tab to a control beyond what shows
// scroll the surface until the whole control shows, and back.
TEST_F(Scrolling, TabToAControlBeyondTheVisiblePartScrollsItIntoView)
{
    const int right = bare.width + 200, bottom = bare.height + 120;
    window->SetExtent({right + 20, bottom + 20});
    AddControl(ControlKind::Edit, "Edit1", {10, 10, 100, 21});
    AddControl(ControlKind::Memo, "Memo1", {right - 150, bottom - 80, 150, 80});
    AddControl(ControlKind::Button, "Button1", {10, bottom - 25, 75, 25});
    SetTabOrder({"Edit1", "Memo1", "Button1"});
    Settle(20ms);
    ASSERT_TRUE(window->HorzScrollBarVisible());
    ASSERT_TRUE(window->VertScrollBarVisible());
    Peer("Edit1")->SetFocus();
    Settle(20ms);
    ASSERT_EQ(Focused(), "Edit1");

    const backend::Size client = window->ClientSize();
    const auto shows = [this, client](const char* name) {
        const backend::Rect place = probe::PlaceOf(*Peer(name), *window);
        return place.left >= 0 && place.top >= 0 && place.left + place.width <= client.width &&
               place.top + place.height <= client.height;
    };
    ASSERT_FALSE(shows("Memo1")) << "the memo was meant to lie beyond the window's edges";
    const struct {
        bool backwards;
        const char* to;
    } steps[] = {{false, "Memo1"}, {false, "Button1"}, {true, "Memo1"}, {true, "Edit1"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.backwards ? "Shift+Tab to " : "Tab to ") + step.to);
        probe::Press(probe::Key::Tab, step.backwards);
        Settle(20ms);
        ASSERT_EQ(Focused(), step.to);
        const backend::Rect place = probe::PlaceOf(*Peer(step.to), *window);
        EXPECT_TRUE(shows(step.to)) << "at " << place.left << ", " << place.top << " in " << client.width << " by "
                                    << client.height;
    }
}

} // namespace
