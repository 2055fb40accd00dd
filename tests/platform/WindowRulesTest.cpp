// The rules the core gives a backend's window to keep, where its desktop does not keep them
// itself: which scroll bars show, how far Tab scrolls to bring a control into view, and the tasks
// a control is given for the event loop's next turn.

#include "backend/Backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ScrollBars, EachWayTheSurfaceDoesNotFitAndTheOtherWhenTheFirstTakesTooMuchRoom)
{
    const backend::Size room{300, 200}, bar{17, 15};
    const struct {
        const char* what;
        backend::Size extent;
        bool horizontal, vertical;
    } cases[] = {
        {"fits exactly", {300, 200}, false, false},
        {"fits with room", {100, 100}, false, false},
        {"too wide", {301, 100}, true, false},
        {"too tall", {100, 201}, false, true},
        {"too wide and too tall", {301, 201}, true, true},
        // The vertical bar takes 17 of the width, which then no longer suffices.
        {"too tall, and wider than the room beside its bar", {284, 201}, true, true},
        {"too tall, and as wide as the room beside its bar", {283, 201}, false, true},
        {"too wide, and taller than the room above its bar", {301, 186}, true, true},
        {"too wide, and as tall as the room above its bar", {301, 185}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const backend::ScrollBars bars = backend::ScrollBarsFor(c.extent, room, bar);
        EXPECT_EQ(bars.horizontal, c.horizontal);
        EXPECT_EQ(bars.vertical, c.vertical);
    }
}

TEST(ScrollToShow, ScrollsAsLittleAsShowsTheWholeSpanAndToItsStartWhereItDoesNotFit)
{
    // A window 100 pixels across, scrolled to 50: it shows 50 to 149.
    const struct {
        const char* what;
        int from, to;
        int expected;
    } cases[] = {
        {"in view", 60, 140, 50},
        {"in view to the last pixel", 50, 150, 50},
        {"past the end", 140, 180, 80},
        {"before the start", 20, 60, 20},
        {"across the start", 40, 70, 40},
        {"wider than the window, past the end", 120, 260, 120},
        {"wider than the window, around it", 10, 200, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(backend::ScrollToShow(50, c.from, c.to, 100), c.expected);
    }
}

TEST(LaterTasks, OneTurnRunsEveryTaskGivenBeforeItInOrderAndOneGivenMeanwhileWaits)
{
    backend::LaterTasks later;
    std::vector<std::string> ran;
    EXPECT_TRUE(later.Add([&] { ran.push_back("first"); })) << "the first asks for a turn";
    EXPECT_FALSE(later.Add([&] {
        ran.push_back("second");
        EXPECT_TRUE(later.Add([&] { ran.push_back("given meanwhile"); })) << "it asks for the next turn";
    })) << "a turn is asked for already";
    later.Run();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    later.Run();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "given meanwhile"}));
    later.Run();
    EXPECT_EQ(ran.size(), 3u) << "each task runs once";
}

} // namespace
