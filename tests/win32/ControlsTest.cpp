// The buttons as a player first sees them: the caption in the layout's font colour on the
// system's own face.

#include "WindowFixture.h"

#include <gtest/gtest.h>

#include <uxtheme.h>

#include <cstdlib>
#include <string>

namespace {

using namespace wintest;
using backend::ControlKind;

// ---- buttons ----

bool Reddish(backend::Colour c)
{
    return c.red >= 150 && c.green <= 90 && c.blue <= 90;
}

bool Dark(backend::Colour c)
{
    return c.red <= 90 && c.green <= 90 && c.blue <= 90;
}

int Count(const Pixels& pixels, bool (*kind)(backend::Colour))
{
    int count = 0;
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x)
            count += kind(pixels.At(x, y)) ? 1 : 0;
    return count;
}

class Buttons : public WindowTest {
protected:
    static constexpr backend::Rect kOurs{20, 20, 120, 34};
    static constexpr backend::Rect kSystems{20, 80, 120, 34};

    void SetUp() override
    {
        WindowTest::SetUp();
        MakeWindow({360, 240}, {300, 160});
        backend::ControlParams params;
        params.kind = ControlKind::Button;
        params.name = "Button1";
        params.bounds = kOurs;
        params.font = CoreFont("MS Sans Serif", -16, true);
        params.textColour = kRed;
        params.text = "Speler 1";
        peers.push_back(window->NewControl(params));
        names.push_back("Button1");
        ours = win32backend::HandleOf(peers.back().get());
        // The same button as the system draws it all by itself, for the face to be compared with.
        systems = CreateWindowExW(0, L"BUTTON", L"Speler 1", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, kSystems.left,
                                  kSystems.top, kSystems.width, kSystems.height, Surface(), nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        SendMessageW(systems, WM_SETFONT, SendMessageW(ours, WM_GETFONT, 0, 0), FALSE);
        ShowWindow();
    }

    void TearDown() override
    {
        DestroyWindow(systems);
        WindowTest::TearDown();
    }

    // Both buttons in the same state; their images, ours first.
    std::pair<Pixels, Pixels> Look(bool pushed, bool enabled)
    {
        for (HWND button : {ours, systems}) {
            EnableWindow(button, enabled);
            SendMessageW(button, BM_SETSTATE, pushed, 0);
            InvalidateRect(button, nullptr, TRUE);
        }
        Settle();
        return {Pixels(ours), Pixels(systems)};
    }

    HWND ours = nullptr;
    HWND systems = nullptr;
};

TEST_F(Buttons, TheCaptionIsInTheFontColourOnTheSystemsOwnFaceInEveryState)
{
    ASSERT_NE(GetWindowTheme(ours), nullptr) << "the program's controls are those of common controls 6";
    // The desktop's visual styles, as common controls 6 draws them. (Wine cannot turn them off
    // for one program, so the classic face is not tried here.)
    const struct {
        const char* look;
        bool pushed, enabled;
    } cases[] = {{"normal", false, true}, {"pressed", true, true}, {"disabled", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        const auto [mine, system] = Look(c.pushed, c.enabled);
        if (const char* folder = std::getenv("TORNAKEL_GRAB_FOLDER")) {
            mine.Save(std::string(folder) + "/" + c.look + "-ours.bmp");
            system.Save(std::string(folder) + "/" + c.look + "-system.bmp");
        }
        ASSERT_EQ(mine.Width(), system.Width());
        ASSERT_EQ(mine.Height(), system.Height());
        EXPECT_EQ(Count(system, Reddish), 0);
        if (c.enabled) {
            EXPECT_GT(Count(mine, Reddish), 40) << "the caption in red";
            if (!c.pushed) {
                EXPECT_EQ(Count(mine, Dark), 0) << "and not in the system's text colour";
                EXPECT_GT(Count(system, Dark), 40);
            }
        } else {
            EXPECT_EQ(Count(mine, Reddish), 0) << "a disabled caption is grey, as the system's is";
        }

        // Outside the box of the system's caption, the two buttons are the same pixel for pixel:
        // face, border, pressed look.
        const backend::Colour face = system.At(system.Width() / 2, 4);
        int left = system.Width(), top = system.Height(), right = -1, bottom = -1;
        for (int y = 4; y < system.Height() - 4; ++y)
            for (int x = 4; x < system.Width() - 4; ++x)
                if (!(system.At(x, y) == face)) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        ASSERT_LT(left, right) << "the system's caption is on its button";
        int elsewhere = 0;
        for (int y = 0; y < system.Height(); ++y)
            for (int x = 0; x < system.Width(); ++x) {
                const bool inCaption = x >= left - 2 && x <= right + 2 && y >= top - 2 && y <= bottom + 2;
                elsewhere += !inCaption && !(mine.At(x, y) == system.At(x, y)) ? 1 : 0;
            }
        EXPECT_EQ(elsewhere, 0) << "the face differs from the system's outside the caption";
    }
}

TEST_F(Buttons, TheFocusRectangleShowsWhenTheKeyboardIsInUse)
{
    const Pixels before = Pixels(ours);
    SetFocus(ours);
    SendMessageW(ours, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    InvalidateRect(ours, nullptr, TRUE);
    Settle();
    const Pixels focused(ours);
    // A dotted rectangle around the caption: pixels change on each of its four sides.
    int changedLeft = 0, changedRight = 0;
    for (int y = 0; y < focused.Height(); ++y)
        for (int x = 0; x < focused.Width(); ++x)
            if (!(focused.At(x, y) == before.At(x, y))) {
                changedLeft += x < focused.Width() / 4 ? 1 : 0;
                changedRight += x > 3 * focused.Width() / 4 ? 1 : 0;
            }
    EXPECT_GT(changedLeft, 3);
    EXPECT_GT(changedRight, 3);
    EXPECT_GT(Count(focused, Reddish), 40) << "the caption stays red";
}

} // namespace
