// The surface as the core paints it: shapes and text in the order given, each where its box says,
// read back from the screen.

#include "WindowFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

using namespace wintest;

// The smallest box around the pixels of `colour` within `area`; empty when there are none.
backend::Rect InkOf(const Pixels& pixels, backend::Rect area, backend::Colour colour)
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

// The GDI objects this process holds (pens, brushes, fonts, bitmaps, device contexts...), counted
// by kind. Wine counts none of them through GetGuiResources; its handle table answers
// GetObjectType for a handle's index alone, so there the table is read entry by entry. Where the
// system counts them itself, its count serves, under kind 0.
std::map<DWORD, int> HeldGdiObjects()
{
    std::map<DWORD, int> held;
    for (ULONG_PTR index = 1; index < 0x10000; ++index)
        if (const DWORD kind = GetObjectType(reinterpret_cast<HGDIOBJ>(index)))
            ++held[kind];
    if (held.empty())
        held[0] = static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
    return held;
}

class Painting : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        MakeWindow({420, 340}, {360, 240});
    }

    int grabs_ = 0;

    Pixels Grab()
    {
        Settle();
        Pixels pixels(Surface());
        // Kept for a person to look at: what a failing test saw, or every grab when asked for.
        const char* folder = std::getenv("TORNAKEL_GRAB_FOLDER");
        if (HasFailure() || folder)
            pixels.Save(std::string(folder ? folder : ".") + "/" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                        std::to_string(++grabs_) + ".bmp");
        return pixels;
    }
};

TEST_F(Painting, ShapesFillTheirBoxWithTheOutlineOnItsOutermostPixels)
{
    const backend::Rect square{10, 10, 65, 65}, disc{100, 10, 65, 65};
    core.painted = {Square(square, kRed), Circle(disc, kYellow)};
    ShowWindow();
    const Pixels pixels = Grab();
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
        {"disc's top, on the box's edge", 132, 10, kBlack},
        {"disc's left, on the box's edge", 100, 42, kBlack},
        {"disc's right, on the box's edge", 164, 42, kBlack},
        {"disc's bottom, on the box's edge", 132, 74, kBlack},
        {"above the disc", 132, 9, kBackground},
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
    EXPECT_EQ(InkOf(pixels, {90, 0, 90, 90}, kBlack), disc);
}

TEST_F(Painting, ALaterShapeCoversAnEarlierOneAndNeighboursShareTheirEdge)
{
    // Two cells of a board, a step one pixel less than their size, and a disc over the first.
    core.painted = {Square({10, 10, 65, 65}, kWhite), Square({74, 10, 65, 65}, kWhite),
                    Circle({20, 20, 45, 45}, kRed), Square({40, 100, 65, 65}, kYellow),
                    Square({20, 90, 40, 40}, kRed)};
    ShowWindow();
    const Pixels pixels = Grab();

    EXPECT_EQ(pixels.CountOther({74, 10, 1, 65}, kBlack), 0) << "the shared edge";
    EXPECT_EQ(pixels.At(73, 40), kWhite);
    EXPECT_EQ(pixels.At(75, 40), kWhite);
    EXPECT_EQ(pixels.At(42, 42), kRed) << "the disc over the cell";
    EXPECT_EQ(pixels.At(12, 12), kWhite) << "the cell around the disc";
    // The red square came last: it covers the yellow one where they overlap, outline and all.
    EXPECT_EQ(pixels.At(50, 110), kRed);
    EXPECT_EQ(pixels.At(59, 110), kBlack);
    EXPECT_EQ(pixels.At(60, 110), kYellow);
    EXPECT_EQ(pixels.At(50, 129), kBlack);
    EXPECT_EQ(pixels.At(50, 131), kYellow);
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
    const Pixels pixels = Grab();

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
    Pixels pixels = Grab();
    EXPECT_EQ(pixels.CountOther({11, 11, 63, 63}, kRed), 0);
    EXPECT_EQ(pixels.CountOther({10, 10, 65, 1}, kBlack), 0);
    EXPECT_EQ(pixels.At(130, 40), kWhite) << "a box not asked for is left as it was";

    window->InvalidateAll();
    pixels = Grab();
    EXPECT_EQ(pixels.CountOther({101, 11, 63, 63}, kYellow), 0);
    EXPECT_EQ(pixels.CountOther({11, 11, 63, 63}, kRed), 0);
}

// Painting keeps no pen, brush, font, bitmap or device context: after thousands of repaints of a
// board, whole or a cell at a time, on the screen or into another's device context, the process
// holds as many as after the first.
TEST_F(Painting, ThousandsOfRepaintsLeaveAsManyGdiObjectsAsTheFirst)
{
    for (int n = 0; n < 42; ++n)
        core.painted.push_back(Square({10 + 29 * (n % 7), 10 + 29 * (n / 7), 30, 30}, n % 3 ? kWhite : kRed));
    core.painted.push_back(Circle({230, 10, 60, 60}, kRed));
    core.painted.push_back(Circle({230, 80, 60, 60}, kYellow));
    core.painted.push_back(Words({248, 20, 30, 40}, "1", kBlack, -32));
    core.painted.push_back(Words({10, 190, 200, 30}, "TORNAKEL!!!", kLime, -24));
    core.painted.push_back(Words({230, 150, 100, 20}, "Speler 1", kRed, -16));
    ShowWindow();
    const HDC screen = GetDC(Surface());
    const HDC other = CreateCompatibleDC(screen);
    const HBITMAP canvas = CreateCompatibleBitmap(screen, 360, 240);
    const HGDIOBJ previous = SelectObject(other, canvas);
    const auto repaint = [this, other](int i) {
        switch (i % 3) {
        case 0: window->InvalidateAll(); break;
        case 1: window->Invalidate(core.painted[static_cast<std::size_t>(i) % 42].box); break;
        case 2: SendMessageW(Surface(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(other), PRF_CLIENT); return;
        }
        UpdateWindow(Surface());
    };
    for (int i = 0; i < 3; ++i)
        repaint(i);
    const std::map<DWORD, int> first = HeldGdiObjects();
    int held = 0;
    for (const auto& [kind, count] : first)
        held += count;
    ASSERT_GT(held, 0) << "the objects could not be counted";

    const int paints = core.paints;
    for (int i = 0; i < 3000; ++i)
        repaint(i);
    EXPECT_EQ(core.paints - paints, 3000) << "each repaint painted";
    EXPECT_EQ(HeldGdiObjects(), first);

    SelectObject(other, previous);
    DeleteObject(canvas);
    DeleteDC(other);
    ReleaseDC(Surface(), screen);
}

} // namespace
