#include "Driver.h"

#include "WideText.h"
#include "Win32Backend_p.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace windowtest::driver {

// The game's application starts the toolkit; a fault in a test is reported by the test runner,
// not by a box that waits for somebody to close it.
struct Toolkit::State {};

Toolkit::Toolkit(int&, char**) : state_(std::make_unique<State>())
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
}

Toolkit::~Toolkit() = default;

void RunEvents()
{
    // The window's showing and activation come back from the display as messages of their own,
    // and the paint follows them: a few short turns let them all arrive.
    for (int round = 0; round < 5; ++round) {
        win32backend::ProcessMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    win32backend::ProcessMessages();
}

namespace {

HWND HandleOf(const TControl* control)
{
    return win32backend::HandleOf(control->Peer());
}

HWND SurfaceOf(const TForm* form)
{
    const win32backend::Win32Window* window = win32backend::WindowOf(form->Window());
    return window ? window->Surface() : nullptr;
}

} // namespace

bool TakesPress(const TButton* button)
{
    const HWND hwnd = HandleOf(button);
    return hwnd != nullptr && IsWindowEnabled(hwnd);
}

void Click(const TButton* button)
{
    const HWND hwnd = HandleOf(button);
    ASSERT_NE(hwnd, nullptr) << button->Name << " has no button window";
    // A disabled button's window takes no click from the mouse; BM_CLICK would still press it.
    if (!IsWindowEnabled(hwnd))
        return;
    SendMessageW(hwnd, BM_CLICK, 0, 0);
}

void SendKey(const TControl* control, Key key)
{
    const HWND hwnd = HandleOf(control);
    ASSERT_NE(hwnd, nullptr) << control->Name << " has no window";
    const WPARAM code = key == Key::Escape ? VK_ESCAPE : VK_RETURN;
    // Repeat count 1 and the scan code; the keypad's Enter is the extended Return.
    LPARAM down = 1 | static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(code), MAPVK_VK_TO_VSC)) << 16;
    if (key == Key::KeypadEnter)
        down |= LPARAM{1} << 24;
    const LPARAM up = down | LPARAM{1} << 30 | LPARAM{1} << 31;
    // Posted, so that they come through the event loop as a keyboard's keys do.
    PostMessageW(hwnd, WM_KEYDOWN, code, down);
    PostMessageW(hwnd, WM_KEYUP, code, up);
    win32backend::ProcessMessages();
}

std::string ShownText(const TControl* control)
{
    win32backend::ProcessMessages();
    return TextNow(control);
}

std::string TextNow(const TControl* control)
{
    const HWND hwnd = HandleOf(control);
    if (hwnd == nullptr)
        return "(no text window)";
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    // A multi-line box ends its lines in CR LF.
    std::wstring lines;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n'))
            lines += text[i];
    return Narrow(lines);
}

std::optional<Box> PlaceOf(const TControl* control)
{
    const HWND hwnd = HandleOf(control);
    if (hwnd == nullptr)
        return std::nullopt;
    RECT place{};
    GetWindowRect(hwnd, &place);
    MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&place), 2);
    return Box{place.left, place.top, place.right - place.left, place.bottom - place.top};
}

Image GrabSurface(const TForm* form)
{
    const HWND surface = SurfaceOf(form);
    RECT client{};
    GetClientRect(surface, &client);
    Image image{client.right, client.bottom, {}};
    if (image.width <= 0 || image.height <= 0)
        return image;

    // The surface paints itself into a bitmap of ours, whatever covers it on the screen.
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = image.width;
    format.bmiHeader.biHeight = -image.height;  // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    const HBITMAP bitmap = CreateDIBSection(memory, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) {
        DeleteDC(memory);
        ADD_FAILURE() << "no bitmap to grab the surface into";
        return image;
    }
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    SendMessageW(surface, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    image.pixels.assign(pixels, pixels + static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (std::uint32_t& pixel : image.pixels)
        pixel &= 0xFFFFFFu;  // 32-bit DIBs are 0x00RRGGBB already
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return image;
}

void SetInsideWidth(const TForm* form, int width)
{
    const win32backend::Win32Window* window = win32backend::WindowOf(form->Window());
    ASSERT_NE(window, nullptr);
    const HWND frame = window->Frame();
    RECT outer{}, client{};
    GetWindowRect(frame, &outer);
    GetClientRect(frame, &client);
    const int verticalBar = (GetWindowLongW(frame, GWL_STYLE) & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    const int frameWidth = (outer.right - outer.left) - client.right - verticalBar;
    SetWindowPos(frame, nullptr, 0, 0, width + frameWidth, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RunEvents();
}

void CloseWindow(const TForm* form)
{
    const win32backend::Win32Window* window = win32backend::WindowOf(form->Window());
    ASSERT_NE(window, nullptr);
    // What the close button and Alt+F4 send to the frame.
    SendMessageW(window->Frame(), WM_CLOSE, 0, 0);
    RunEvents();
}

} // namespace windowtest::driver
