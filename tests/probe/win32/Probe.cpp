// The tests' probe on Win32: the thread's own messages, keys as SendInput gives them, the
// window's pixels read back from the screen, the system's message box caught while open, and the
// surface read through Active Accessibility.

#include "Probe.h"

#include "AccessibleReading.h"
#include "WideText.h"
#include "Win32Backend_p.h"
#include "WindowFixture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <thread>

namespace contract::probe {

// Active Accessibility tells a table's cells no row or column of their own.
bool Has(Capability capability)
{
    return capability != Capability::TableNumbering;
}

// A fault in a test is reported by the test runner, not by a box that waits for somebody to
// close it.
Toolkit::Toolkit()
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    std::string failure;
    if (!backend::Toolkit().Start(failure))
        ADD_FAILURE() << failure;
}

Toolkit::~Toolkit()
{
    backend::Toolkit().Stop();
}

int Finish(int result)
{
    return result;
}

void Settle(std::chrono::milliseconds time)
{
    // The window's showing and activation come back from the display as messages of their own,
    // and the paint follows them: a few short turns let them all arrive.
    const auto end = std::chrono::steady_clock::now() + time;
    for (int round = 0; round < 5 || std::chrono::steady_clock::now() < end; ++round) {
        win32backend::ProcessMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    win32backend::ProcessMessages();
}

namespace {

HWND FrameOf(const backend::Window& window)
{
    return win32backend::WindowOf(&window)->Frame();
}

void Send(std::vector<INPUT> inputs)
{
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Settle(std::chrono::milliseconds(30));
}

INPUT KeyInput(WORD code, bool up, bool extended = false)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = code;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(code, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    return input;
}

} // namespace

void Activate(const backend::Window& window)
{
    SetForegroundWindow(FrameOf(window));
}

bool IsActive(const backend::Window& window)
{
    return GetActiveWindow() == FrameOf(window);
}

bool TakesInput(const backend::Window& window)
{
    return IsWindowEnabled(FrameOf(window)) != FALSE;
}

bool ShowsScrollBar(const backend::Window& window, bool horizontal)
{
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    if (!GetScrollBarInfo(FrameOf(window), horizontal ? OBJID_HSCROLL : OBJID_VSCROLL, &info))
        return false;
    return (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) == 0;
}

void Widen(const backend::Window& window, int by)
{
    RECT frame{};
    GetWindowRect(FrameOf(window), &frame);
    SetWindowPos(FrameOf(window), nullptr, 0, 0, frame.right - frame.left + by, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER);
}

void ScrollAll(const backend::Window& window, bool end)
{
    for (UINT message : {WM_HSCROLL, WM_VSCROLL})
        SendMessageW(FrameOf(window), message, MAKEWPARAM(end ? SB_BOTTOM : SB_TOP, 0), 0);
}

backend::Rect PlaceOf(const backend::ControlPeer& peer, const backend::Window& window)
{
    RECT outer{};
    GetWindowRect(win32backend::HandleOf(&peer), &outer);
    POINT place{outer.left, outer.top};
    ScreenToClient(FrameOf(window), &place);
    return {place.x, place.y, outer.right - outer.left, outer.bottom - outer.top};
}

bool HasFocus(const backend::ControlPeer& peer)
{
    return GetFocus() == win32backend::HandleOf(&peer);
}

void SetInsideWidth(const backend::Window& window, int width)
{
    const HWND frame = FrameOf(window);
    RECT outer{}, client{};
    GetWindowRect(frame, &outer);
    GetClientRect(frame, &client);
    const int verticalBar = (GetWindowLongW(frame, GWL_STYLE) & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    const int frameWidth = (outer.right - outer.left) - client.right - verticalBar;
    SetWindowPos(frame, nullptr, 0, 0, width + frameWidth, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle(std::chrono::milliseconds(0));
}

void Close(const backend::Window& window)
{
    // What the close button and Alt+F4 send to the frame.
    SendMessageW(FrameOf(window), WM_CLOSE, 0, 0);
    Settle(std::chrono::milliseconds(0));
}

bool TakesPress(const backend::ControlPeer& button)
{
    const HWND hwnd = win32backend::HandleOf(&button);
    return hwnd != nullptr && IsWindowEnabled(hwnd);
}

void Click(const backend::ControlPeer& button)
{
    const HWND hwnd = win32backend::HandleOf(&button);
    ASSERT_NE(hwnd, nullptr) << "the control has no button window";
    // A disabled button's window takes no click from the mouse; BM_CLICK would still press it.
    if (!IsWindowEnabled(hwnd))
        return;
    SendMessageW(hwnd, BM_CLICK, 0, 0);
}

std::string TextOf(const backend::ControlPeer& peer)
{
    const HWND hwnd = win32backend::HandleOf(&peer);
    if (hwnd == nullptr)
        return "(no text window)";
    // A multi-line box ends its lines in CR LF.
    return Narrow(WithoutCrLf(WindowText(hwnd)));
}

backend::Rect SurfacePlaceOf(const backend::ControlPeer& peer)
{
    const HWND hwnd = win32backend::HandleOf(&peer);
    RECT place{};
    GetWindowRect(hwnd, &place);
    MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&place), 2);
    return {place.left, place.top, place.right - place.left, place.bottom - place.top};
}

void Press(Key key, bool shift)
{
    WORD code = VK_TAB;
    switch (key) {
    case Key::Tab: code = VK_TAB; break;
    case Key::Return:
    case Key::KeypadEnter: code = VK_RETURN; break;
    case Key::Escape: code = VK_ESCAPE; break;
    case Key::Space: code = VK_SPACE; break;
    }
    // The keypad's Enter is the main one's key code with the extended flag.
    const bool extended = key == Key::KeypadEnter;
    std::vector<INPUT> inputs;
    if (shift)
        inputs.push_back(KeyInput(VK_SHIFT, false));
    inputs.push_back(KeyInput(code, false, extended));
    inputs.push_back(KeyInput(code, true, extended));
    if (shift)
        inputs.push_back(KeyInput(VK_SHIFT, true));
    Send(inputs);
}

void Type(const std::string& text)
{
    for (char c : text) {
        const WORD code = static_cast<WORD>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        Send({KeyInput(code, false), KeyInput(code, true)});
    }
}

void PressOn(const backend::ControlPeer& peer, Key key)
{
    const HWND hwnd = win32backend::HandleOf(&peer);
    ASSERT_NE(hwnd, nullptr) << "the control has no window";
    WPARAM code = VK_ESCAPE;
    switch (key) {
    case Key::Tab: code = VK_TAB; break;
    case Key::Return:
    case Key::KeypadEnter: code = VK_RETURN; break;
    case Key::Escape: code = VK_ESCAPE; break;
    case Key::Space: code = VK_SPACE; break;
    }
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

Image Grab(const backend::Window& window)
{
    const wintest::Pixels shot(FrameOf(window));
    std::vector<std::uint32_t> pixels = shot.Values();
    for (std::uint32_t& value : pixels)
        value &= 0xFFFFFF;
    return Image(shot.Width(), shot.Height(), std::move(pixels));
}

Image GrabSurface(const backend::Window& window)
{
    const HWND surface = win32backend::WindowOf(&window)->Surface();
    RECT client{};
    GetClientRect(surface, &client);
    const int width = client.right, height = client.bottom;
    if (width <= 0 || height <= 0)
        return {};

    // The surface paints itself into a bitmap of ours, whatever covers it on the screen.
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;  // top row first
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
        return {};
    }
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    SendMessageW(surface, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels(first, first + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::uint32_t& pixel : pixels)
        pixel &= 0xFFFFFFu;  // 32-bit DIBs are 0x00RRGGBB already
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return Image(width, height, std::move(pixels));
}

SeenBox CatchBox(const std::function<void()>& open, const std::function<void()>& whileOpen)
{
    const wintest::CaughtBox caught = wintest::CatchBox(open, [&](HWND) {
        if (whileOpen)
            whileOpen();
    });
    SeenBox box;
    if (!caught.seen)
        return box;
    box.seen = true;
    box.caption = Narrow(caught.caption);
    // The system's box breaks its lines with a carriage return and a line feed.
    box.text = Narrow(WithoutCrLf(caught.text));
    // The system's box keeps its icon's place even when it shows none.
    if (!caught.icon)
        box.icon = SeenBox::Icon::None;
    else if (caught.icon == LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_HAND)))
        box.icon = SeenBox::Icon::Stop;
    else
        box.icon = SeenBox::Icon::Other;
    for (const std::wstring& button : caught.buttons) {
        std::string caption = Narrow(button);
        std::erase(caption, '&');
        box.buttons.push_back(caption);
    }
    return box;
}

namespace {

using wintest::Held;

HWND SurfaceOf(const backend::Window& window)
{
    return win32backend::WindowOf(&window)->Surface();
}

ReadItem::Role RoleOf(long role)
{
    switch (role) {
    case ROLE_SYSTEM_STATICTEXT: return ReadItem::Role::Label;
    case ROLE_SYSTEM_GRAPHIC: return ReadItem::Role::Graphic;
    case ROLE_SYSTEM_TABLE: return ReadItem::Role::Table;
    case ROLE_SYSTEM_CELL: return ReadItem::Role::Cell;
    case ROLE_SYSTEM_TEXT: return ReadItem::Role::Edit;
    case ROLE_SYSTEM_PUSHBUTTON: return ReadItem::Role::Button;
    default: return ReadItem::Role::Other;
    }
}

// A child of its own object, or nothing for a simple element.
Held<IAccessible> ObjectOf(IAccessible* parent, long id)
{
    Held<IDispatch> dispatch;
    if (parent->get_accChild(wintest::Child(id), dispatch.out()) != S_OK || !dispatch)
        return {};
    Held<IAccessible> object;
    dispatch->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(object.out()));
    return object;
}

long CountOf(IAccessible* object)
{
    long count = 0;
    return object->get_accChildCount(&count) == S_OK ? count : 0;
}

ReadItem Read(IAccessible* object, long id, HWND surface)
{
    ReadItem read;
    read.role = RoleOf(wintest::RoleOf(object, id));
    read.name = wintest::NameOf(object, id);
    long left = 0, top = 0, width = 0, height = 0;
    if (object->accLocation(&left, &top, &width, &height, wintest::Child(id)) == S_OK) {
        POINT corner{left, top};
        ScreenToClient(surface, &corner);
        read.box = {corner.x, corner.y, width, height};
    }
    const long state = wintest::StateOf(object, id);
    read.visible = (state & STATE_SYSTEM_INVISIBLE) == 0;
    read.enabled = (state & STATE_SYSTEM_UNAVAILABLE) == 0;
    return read;
}

} // namespace

std::vector<ReadItem> ReadSurface(const backend::Window& window)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::vector<ReadItem> items;
    const HWND surfaceWindow = SurfaceOf(window);
    Held<IAccessible> surface = wintest::ObjectOfWindow(surfaceWindow);
    if (!surface)
        return items;
    const long count = CountOf(surface.get());
    for (long id = 1; id <= count; ++id) {
        Held<IAccessible> object = ObjectOf(surface.get(), id);
        if (!object) {
            items.push_back(Read(surface.get(), id, surfaceWindow));
            continue;
        }
        // A windowed control is the system's object for its window: read its client area's.
        HWND hwnd = nullptr;
        if (WindowFromAccessibleObject(object.get(), &hwnd) == S_OK && hwnd && hwnd != surfaceWindow) {
            Held<IAccessible> client = wintest::ObjectOfWindow(hwnd);
            items.push_back(client ? Read(client.get(), CHILDID_SELF, surfaceWindow) : ReadItem{});
            continue;
        }
        ReadItem table = Read(object.get(), CHILDID_SELF, surfaceWindow);
        const long cells = CountOf(object.get());
        for (long cell = 1; cell <= cells; ++cell)
            table.cells.push_back(Read(object.get(), cell, surfaceWindow));
        items.push_back(table);
    }
    return items;
}

std::string NameAt(const backend::Window& window, int x, int y)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    POINT point{x, y};
    ClientToScreen(SurfaceOf(window), &point);
    Held<IAccessible> found;
    VARIANT child;
    VariantInit(&child);
    if (AccessibleObjectFromPoint(point, found.out(), &child) != S_OK || child.vt != VT_I4)
        return "(nothing)";
    return wintest::NameOf(found.get(), child.lVal);
}

namespace {

Listener* listening = nullptr;
HWND listenedSurface = nullptr;

void CALLBACK Hear(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD)
{
    if (!listening)
        return;
    if (event == EVENT_OBJECT_REORDER) {
        if (hwnd == listenedSurface && object == OBJID_CLIENT)
            ++listening->newChildren;
        return;
    }
    Held<IAccessible> source;
    VARIANT id;
    VariantInit(&id);
    if (AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(object), static_cast<DWORD>(child), source.out(), &id) !=
            S_OK ||
        id.vt != VT_I4)
        listening->renamed.push_back("(unreadable)");
    else
        listening->renamed.push_back(wintest::NameOf(source.get(), id.lVal));
}

std::vector<HWINEVENTHOOK>& Hooks()
{
    static std::vector<HWINEVENTHOOK> hooks;
    return hooks;
}

} // namespace

bool Listener::CanHear()
{
    return true;
}

Listener::Listener(const backend::Window& window)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    listening = this;
    listenedSurface = SurfaceOf(window);
    for (DWORD event : {EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_REORDER})
        Hooks().push_back(
            SetWinEventHook(event, event, nullptr, Hear, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT));
}

Listener::~Listener()
{
    for (HWINEVENTHOOK hook : Hooks())
        UnhookWinEvent(hook);
    Hooks().clear();
    listening = nullptr;
    listenedSurface = nullptr;
}

} // namespace contract::probe
