#pragma once

// A window made straight through the backend's interface, with a stand-in for the core that
// paints a scripted list of shapes and texts, and the means to look at it as it stands on the
// screen: its pixels, its scroll bars, its focus, the keys a player presses.

#include "../backend/ScriptedCore.h"
#include "WideText.h"
#include "Win32Backend_p.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace wintest {

using namespace std::chrono_literals;

using namespace contract;

// The pixels of a window's client area as it stands on the screen, top-down, one COLORREF-like
// 0x00RRGGBB value each.
class Pixels {
public:
    Pixels() = default;
    explicit Pixels(HWND hwnd)
    {
        RECT client{};
        GetClientRect(hwnd, &client);
        width_ = client.right;
        height_ = client.bottom;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height_;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        const HDC screen = GetDC(hwnd);
        const HDC memory = CreateCompatibleDC(screen);
        const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width_, height_, screen, 0, 0, SRCCOPY);
        GdiFlush();
        const auto* values = static_cast<const std::uint32_t*>(bits);
        pixels_.assign(values, values + static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
        SelectObject(memory, previous);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(hwnd, screen);
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Row by row from the top, 0x00RRGGBB each (the top byte as the screen gave it).
    const std::vector<std::uint32_t>& Values() const { return pixels_; }

    backend::Colour At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return {1, 2, 3};  // no colour anything paints
        const std::uint32_t value = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                            static_cast<std::size_t>(x)];
        return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                static_cast<std::uint8_t>(value)};
    }

    // How many pixels of the box are not `colour`.
    int CountOther(backend::Rect box, backend::Colour colour) const
    {
        int count = 0;
        for (int y = box.top; y < box.top + box.height; ++y)
            for (int x = box.left; x < box.left + box.width; ++x)
                count += At(x, y) == colour ? 0 : 1;
        return count;
    }

    // Written as a bitmap file, for a person to look at when a test fails.
    void Save(const std::string& path) const
    {
        BITMAPFILEHEADER file{};
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = width_;
        header.biHeight = -height_;
        header.biPlanes = 1;
        header.biBitCount = 32;
        header.biCompression = BI_RGB;
        const DWORD bytes = static_cast<DWORD>(pixels_.size() * 4);
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof file + sizeof header;
        file.bfSize = file.bfOffBits + bytes;
        if (FILE* out = std::fopen(path.c_str(), "wb")) {
            std::fwrite(&file, sizeof file, 1, out);
            std::fwrite(&header, sizeof header, 1, out);
            std::fwrite(pixels_.data(), 1, bytes, out);
            std::fclose(out);
        }
    }

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

inline std::ostream& operator<<(std::ostream& out, backend::Colour colour)
{
    return out << "rgb(" << int(colour.red) << ", " << int(colour.green) << ", " << int(colour.blue) << ")";
}

// Handles this thread's messages as the event loop does, for a while, so that what was asked of
// the window (painting, moving, focus) has happened.
inline void Settle(std::chrono::milliseconds time = 60ms)
{
    const auto end = std::chrono::steady_clock::now() + time;
    do {
        win32backend::ProcessMessages();
        std::this_thread::sleep_for(5ms);
    } while (std::chrono::steady_clock::now() < end);
    win32backend::ProcessMessages();
}

// A window of the given outer size made through the backend, with its stand-in core.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string failure;
        ASSERT_TRUE(backend::Toolkit().Start(failure)) << failure;
    }

    void TearDown() override
    {
        core.focus.SetOrder({});
        peers.clear();
        window.reset();
        Settle(10ms);
    }

    void MakeWindow(backend::Size outer, backend::Size extent)
    {
        backend::WindowParams params;
        params.name = "Form1";
        params.caption = "Venster";
        params.frame = {40, 40, outer.width, outer.height};
        params.background = kBackground;
        window = backend::Toolkit().NewWindow(params, core);
        core.window = window.get();
        window->SetExtent(extent);
    }

    // As the core shows it: the first showing said so.
    void ShowWindow()
    {
        window->Show(!std::exchange(shownBefore, true));
        SetForegroundWindow(Frame());
        Settle();
    }

    backend::ControlPeer* AddControl(backend::ControlKind kind, const std::string& name, backend::Rect bounds,
                                     bool enabled = true, bool visible = true)
    {
        backend::ControlParams params;
        params.kind = kind;
        params.name = name;
        params.bounds = bounds;
        params.font = CoreFont("MS Sans Serif", -11);
        params.enabled = enabled;
        params.visible = visible;
        params.text = kind == backend::ControlKind::Button ? name : "";
        params.pressed = [this, name] { pressed.push_back(name); };
        peers.push_back(window->NewControl(params));
        names.push_back(name);
        return peers.back().get();
    }

    // The tab order, given to the window and to the core's focus chain alike.
    void SetTabOrder(const std::vector<std::string>& order)
    {
        std::vector<backend::ControlPeer*> peersInOrder;
        for (const std::string& name : order)
            peersInOrder.push_back(Peer(name));
        window->SetTabOrder(peersInOrder);
        core.focus.SetOrder(peersInOrder);
    }

    // Disabled or enabled as the core does it: the focus does not pass on from a disabled control.
    void SetEnabled(const std::string& name, bool enabled)
    {
        if (!enabled)
            core.focus.Leaving(*Peer(name), *window);
        Peer(name)->SetEnabled(enabled);
    }

    backend::ControlPeer* Peer(const std::string& name) const
    {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return peers[i].get();
        return nullptr;
    }

    // The name of the control that has the focus, "(none)" when none has it.
    std::string Focused() const
    {
        const HWND focus = GetFocus();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (win32backend::HandleOf(peers[i].get()) == focus)
                return names[i];
        return "(none)";
    }

    HWND Frame() const { return win32backend::WindowOf(window.get())->Frame(); }
    HWND Surface() const { return win32backend::WindowOf(window.get())->Surface(); }

    ScriptedCore core;
    std::unique_ptr<backend::Window> window;
    bool shownBefore = false;
    std::vector<std::unique_ptr<backend::ControlPeer>> peers;
    std::vector<std::string> names;
    std::vector<std::string> pressed;
};

} // namespace wintest

namespace wintest {

// What a message box showed while it was open, read by the test as a player would see it.
struct CaughtBox {
    bool seen = false;
    std::wstring caption;
    std::wstring text;
    HWND owner = nullptr;
    HICON icon = nullptr;  // the icon shown, if any
    std::vector<std::wstring> buttons;
    std::function<void(HWND)> whileOpen;  // called once with the box, before it is closed
};

namespace detail {

inline CaughtBox*& Catching()
{
    static CaughtBox* box = nullptr;
    return box;
}

inline BOOL CALLBACK ReadBoxChild(HWND child, LPARAM)
{
    CaughtBox& box = *Catching();
    wchar_t kind[32] = {};
    GetClassNameW(child, kind, 32);
    if (!IsWindowVisible(child))
        return TRUE;
    const std::wstring text = WindowText(child);
    if (lstrcmpiW(kind, L"Button") == 0) {
        box.buttons.push_back(text);
    } else if (lstrcmpiW(kind, L"Static") == 0) {
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            box.icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
        else if (!text.empty())
            box.text = text;
    }
    return TRUE;
}

inline BOOL CALLBACK FindBox(HWND hwnd, LPARAM found)
{
    wchar_t kind[32] = {};
    GetClassNameW(hwnd, kind, 32);
    // The box on top: one opened over another leaves that one disabled under it.
    if (lstrcmpW(kind, L"#32770") == 0 && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
        *reinterpret_cast<HWND*>(found) = hwnd;
        return FALSE;
    }
    return TRUE;
}

inline void CALLBACK LookForBox(HWND, UINT, UINT_PTR, DWORD)
{
    CaughtBox* box = Catching();
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&found));
    if (!box || !found || box->seen)
        return;
    box->seen = true;
    box->caption = WindowText(found);
    box->owner = GetWindow(found, GW_OWNER);
    EnumChildWindows(found, ReadBoxChild, 0);
    if (box->whileOpen)
        box->whileOpen(found);
    PostMessageW(found, WM_COMMAND, IDOK, 0);
}

} // namespace detail

// Runs `open`, which shows a modal box and returns once it is closed, and reads the box while it
// is open; then closes it with its OK button. Called again while a box is open, it catches the
// box opened over that one.
inline CaughtBox CatchBox(const std::function<void()>& open, std::function<void(HWND)> whileOpen = {})
{
    CaughtBox box;
    box.whileOpen = std::move(whileOpen);
    CaughtBox* const outer = std::exchange(detail::Catching(), &box);
    const UINT_PTR timer = SetTimer(nullptr, 0, 40, detail::LookForBox);
    open();
    KillTimer(nullptr, timer);
    detail::Catching() = outer;
    return box;
}

} // namespace wintest
