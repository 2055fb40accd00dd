// Painting on Windows holds no GDI object longer than a paint (what every backend paints is the
// backend contract's, tests/backend).

#include "WindowFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace wintest;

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
};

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
