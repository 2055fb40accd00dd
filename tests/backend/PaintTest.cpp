// The surface as the core paints it, on every backend: shapes and text in the order given, each
// where its box says, under the windowed controls, and painted again where the core asks; read
// back from the screen.

#include "Contract.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace contract;

// The smallest box around the pixels of `colour` within `area`; empty when there are none.
backend::Rect InkOf(const probe::Image& pixels, backend::Rect area, backend::Colour colour)
{
    int left = area.left + area.width, top = area.top + area.height, right = area.left - 1, bottom = area.top - 1;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x)
            if (pixels.At(x, y) == colour) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    if (right < left)
        return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

class Painting : public WindowTest {
protected:
    void SetUp() override { MakeWindow({420, 340}, {360, 240}); }

    int grabs_ = 0;

    probe::Image Grab()
    {
        Settle();
        probe::Image pixels = probe::Grab(*window);
        // Kept for a person to look at: what a failing test saw, or every grab when asked for.
        const char* folder = std::getenv("TORNAKEL_GRAB_FOLDER");
        if (HasFailure() || folder)
            pixels.Save(std::string(folder ? folder : ".") + "/" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                        std::to_string(++grabs_) + ".ppm");
        return pixels;
    }
};

TEST_F(Painting, ShapesFillTheirBoxWithTheOutlineOnItsOutermostPixels)
{
    core.painted = {Square({10, 10, 65, 65}, kRed), Circle({100, 10, 65, 65}, kYellow)};
    ShowWindow();
    const probe::Image pixels = Grab();
    ASSERT_GE(pixels.Width(), 200);

    const struct {
        const char* where;
        int x, y;
        backend::Colour colour;
    } cases[] = {
        {"square's inside", 40, 40, kRed},
        {"square's top left pixel", 10, 10, kBlack},
        {"square's right edge", 74, 40, kBlack},
        {"square's bottom edge", 40, 74, kBlack},
        {"just right of the square", 75, 40, kBackground},
        {"just below the square", 40, 75, kBackground},
        {"just left of the square", 9, 40, kBackground},
        {"disc's centre", 132, 42, kYellow},
        {"disc's box, top left corner", 101, 11, kBackground},
        {"disc's box, bottom right corner", 163, 73, kBackground},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pixels.At(c.x, c.y), c.colour) << c.where << " (" << c.x << ", " << c.y << ")";

    // The outline is whole: every pixel of the square's edge, and only the edge.
    EXPECT_EQ(pixels.CountOther({10, 10, 65, 1}, kBlack), 0);
    EXPECT_EQ(pixels.CountOther({10, 74, 65, 1}, kBlack), 0);
    EXPECT_EQ(pixels.CountOther({10, 10, 1, 65}, kBlack), 0);
    EXPECT_EQ(pixels.CountOther({74, 10, 1, 65}, kBlack), 0);
    EXPECT_EQ(pixels.CountOther({11, 11, 63, 63}, kRed), 0);

    // The disc's outline reaches each edge of its box and goes no further than the one pixel a
    // desktop may smooth a curve's edge into.
    const struct {
        const char* where;
        int x, y, outwardX, outwardY;
    } edges[] = {
        {"top", 132, 10, 0, -1}, {"left", 100, 42, -1, 0}, {"right", 164, 42, 1, 0}, {"bottom", 132, 74, 0, 1}};
    for (const auto& e : edges) {
        SCOPED_TRACE(std::string("disc's ") + e.where);
        const backend::Colour onEdge = pixels.At(e.x, e.y);
        EXPECT_NE(onEdge, kBackground);
        EXPECT_NE(onEdge, kYellow);
        EXPECT_EQ(pixels.At(e.x + 2 * e.outwardX, e.y + 2 * e.outwardY), kBackground);
    }
}

TEST_F(Painting, AShapeWithoutAnOutlineFillsItsWholeBox)
{
    const backend::Pen none{false, kBlack, 1};
    core.painted = {{Painted::Rectangle, {10, 10, 65, 65}, none, {true, kRed}, {}, {}, {}},
                    {Painted::Rectangle, {100, 10, 1, 1}, none, {true, kYellow}, {}, {}, {}}};
    ShowWindow();
    const probe::Image pixels = Grab();
    ASSERT_GE(pixels.Width(), 200);

    EXPECT_EQ(InkOf(pixels, {0, 0, 200, 100}, kRed), (backend::Rect{10, 10, 65, 65}));
    EXPECT_EQ(pixels.CountOther({10, 10, 65, 65}, kRed), 0);
    EXPECT_EQ(InkOf(pixels, {0, 0, 200, 100}, kYellow), (backend::Rect{100, 10, 1, 1})) << "a box of one pixel";
}

TEST_F(Painting, ALaterShapeCoversAnEarlierOneAndNeighboursShareTheirEdge)
{
    // Three cells of a board, a step one pixel less than their size, and a disc over the first.
    core.painted = {Square({10, 10, 65, 65}, kWhite),   Square({74, 10, 65, 65}, kWhite),
                    Square({74, 74, 65, 65}, kWhite),   Circle({20, 20, 45, 45}, kRed),
                    Square({180, 100, 65, 65}, kYellow), Square({160, 90, 40, 40}, kRed)};
    ShowWindow();
    const probe::Image pixels = Grab();

    EXPECT_EQ(pixels.CountOther({74, 10, 1, 65}, kBlack), 0) << "the edge shared side by side";
    EXPECT_EQ(pixels.At(73, 40), kWhite);
    EXPECT_EQ(pixels.At(75, 40), kWhite);
    EXPECT_EQ(pixels.CountOther({74, 74, 65, 1}, kBlack), 0) << "the edge shared one above the other";
    EXPECT_EQ(pixels.At(106, 73), kWhite);
    EXPECT_EQ(pixels.At(106, 75), kWhite);
    EXPECT_EQ(pixels.At(42, 42), kRed) << "the disc over the cell";
    EXPECT_EQ(pixels.At(12, 12), kWhite) << "the cell around the disc";
    // The red square came last: it covers the yellow one where they overlap, outline and all.
    EXPECT_EQ(pixels.At(190, 110), kRed);
    EXPECT_EQ(pixels.At(199, 110), kBlack);
    EXPECT_EQ(pixels.At(200, 110), kYellow);
    EXPECT_EQ(pixels.At(190, 129), kBlack);
    EXPECT_EQ(pixels.At(190, 131), kYellow);
}

TEST_F(Painting, TextIsOneLineInItsFontFromTheBoxTopLeftAndClippedToTheBox)
{
    core.painted = {
        Words({10, 10, 200, 40}, "WWW", kLime, -24),
        Words({10, 60, 200, 40}, "WWW", kYellow, -11),
        // Cut by its box on the right and at the bottom, though the text goes on.
        Words({10, 110, 30, 12}, "WWWWWWWWWW", kWhite, -24),
        // A line break is no line break here, and an ampersand is shown, not a mnemonic.
        Words({10, 160, 300, 60}, "A\nB&C", kRed, -24),
    };
    ShowWindow();
    const probe::Image pixels = Grab();

    const backend::Rect large = InkOf(pixels, {0, 0, 360, 55}, kLime);
    const backend::Rect small = InkOf(pixels, {0, 55, 360, 50}, kYellow);
    ASSERT_GT(large.width, 0);
    ASSERT_GT(small.width, 0);
    EXPECT_GE(large.left, 10);
    EXPECT_LE(large.left, 13) << "from the box's left";
    EXPECT_LE(large.top, 10 + 8) << "from the box's top";
    EXPECT_GT(large.height * 10, small.height * 15) << "the font's height is the one given";
    EXPECT_GT(large.width * 10, small.width * 15);

    const backend::Rect clipped = InkOf(pixels, {0, 105, 360, 50}, kWhite);
    ASSERT_GT(clipped.width, 0);
    EXPECT_EQ(clipped.left + clipped.width, 10 + 30) << "cut at the box's right edge";
    EXPECT_EQ(clipped.top + clipped.height, 110 + 12) << "cut at the box's bottom edge";

    const backend::Rect line = InkOf(pixels, {0, 155, 360, 85}, kRed);
    EXPECT_LT(line.height, 30) << "one line";
    EXPECT_GT(line.width, large.width) << "three letters and the ampersand";
}

TEST_F(Painting, AnInvalidatedBoxIsPaintedAgainWithWhatItNowShows)
{
    core.painted = {Square({10, 10, 65, 65}, kWhite), Square({100, 10, 65, 65}, kWhite)};
    ShowWindow();
    ASSERT_EQ(Grab().At(40, 40), kWhite);

    core.painted[0].brush.colour = kRed;
    core.painted[1].brush.colour = kYellow;
    window->Invalidate(core.painted[0].box);
    probe::Image pixels = Grab();
    EXPECT_EQ(pixels.CountOther({11, 11, 63, 63}, kRed), 0);
    EXPECT_EQ(pixels.CountOther({10, 10, 65, 1}, kBlack), 0);

    window->InvalidateAll();
    pixels = Grab();
    EXPECT_EQ(pixels.CountOther({101, 11, 63, 63}, kYellow), 0);
    EXPECT_EQ(pixels.CountOther({11, 11, 63, 63}, kRed), 0);
}

// Where a backend repaints by the box, what was not asked for is left as it was.
TEST_F(Painting, ABoxNotAskedForIsLeftAsItWas)
{
    PROBE_NEEDS(RepaintsOnlyWhatIsAsked);
    core.painted = {Square({10, 10, 65, 65}, kWhite), Square({100, 10, 65, 65}, kWhite)};
    ShowWindow();
    ASSERT_EQ(Grab().At(130, 40), kWhite);
    core.painted[0].brush.colour = kRed;
    core.painted[1].brush.colour = kYellow;
    window->Invalidate(core.painted[0].box);
    const probe::Image pixels = Grab();
    EXPECT_EQ(pixels.At(40, 40), kRed);
    EXPECT_EQ(pixels.At(130, 40), kWhite) << "a box not asked for is left as it was";
}

// An entry box and a button stand above whatever the core paints, made before them or after.
TEST_F(Painting, WindowedControlsLieAboveWhatTheCorePaints)
{
    const backend::Rect edit{20, 30, 100, 21}, button{20, 80, 75, 25};
    core.painted = {Square({10, 20, 200, 100}, kLime)};
    AddControl(backend::ControlKind::Edit, "Edit1", edit);
    AddControl(backend::ControlKind::Button, "Button1", button);
    ShowWindow();
    const probe::Image pixels = Grab();
    ASSERT_EQ(pixels.At(15, 25), kLime);
    ASSERT_EQ(pixels.At(150, 100), kLime);
    // Inside their frames' rounded corners nothing of the square beneath shows.
    for (const backend::Rect& box : {edit, button}) {
        const backend::Rect inside{box.left + 2, box.top + 2, box.width - 4, box.height - 4};
        EXPECT_EQ(inside.width * inside.height - pixels.CountOther(inside, kLime), 0)
            << "lime pixels inside the control at (" << box.left << ", " << box.top << ")";
    }
}

} // namespace
