// The window and its scrolling surface, on which the core paints beneath the controls.

#include "Win32Backend_p.h"
#include "WideText.h"

#include <commctrl.h>

#include <algorithm>

namespace win32backend {

namespace {

constexpr wchar_t kFrameClass[] = L"TornakelForm";
constexpr wchar_t kSurfaceClass[] = L"TornakelSurface";
// What one press of a scroll bar's arrow moves.
constexpr int kScrollLine = 8;

std::vector<Win32Window*>& AllWindows()
{
    static std::vector<Win32Window*> windows;
    return windows;
}

bool Pressed(int key)
{
    return GetKeyState(key) < 0;
}

} // namespace

struct WindowProcs {
    // The frame and the surface each have a procedure of this form: the first message ties the
    // handle to the Win32Window that is making it, and every message goes to that window's handler.
    template <HWND Win32Window::*Handle, LRESULT (Win32Window::*Handler)(UINT, WPARAM, LPARAM)>
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE) {
            auto* window = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
            window->*Handle = hwnd;
        }
        auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        return window ? (window->*Handler)(message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
    }

    static void Register()
    {
        static const bool registered = [] {
            // The standard controls of common controls 6, which the program's manifest asks for:
            // the desktop's current look, and buttons whose caption the window draws.
            INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
            InitCommonControlsEx(&controls);
            const auto kind = [](const wchar_t* name, WNDPROC procedure) {
                WNDCLASSEXW description{};
                description.cbSize = sizeof description;
                description.lpfnWndProc = procedure;
                description.hInstance = GetModuleHandleW(nullptr);
                description.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
                description.lpszClassName = name;
                return description;
            };
            WNDCLASSEXW frame = kind(kFrameClass, &Procedure<&Win32Window::frame_, &Win32Window::FrameMessage>);
            // The program's own icon, where it has one, in the title bar, the taskbar and Alt+Tab:
            // each at the size drawn for it rather than one scaled.
            const auto icon = [](int width, int height) {
                return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                     GetSystemMetrics(width), GetSystemMetrics(height), LR_SHARED));
            };
            frame.hIcon = icon(SM_CXICON, SM_CYICON);
            frame.hIconSm = icon(SM_CXSMICON, SM_CYSMICON);
            const WNDCLASSEXW surface =
                kind(kSurfaceClass, &Procedure<&Win32Window::surface_, &Win32Window::SurfaceMessage>);
            return RegisterClassExW(&frame) && RegisterClassExW(&surface);
        }();
        (void)registered;
    }
};

Win32Window::Win32Window(const backend::WindowParams& params, backend::WindowEvents& events) : events_(events)
{
    WindowProcs::Register();
    background_ = CreateSolidBrush(ToColorRef(params.background));
    const DWORD layered = params.opacity < 1.0 ? WS_EX_LAYERED : 0;
    CreateWindowExW(WS_EX_CONTROLPARENT | layered, kFrameClass, Widen(params.caption).c_str(),
                    WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, params.frame.left, params.frame.top, params.frame.width,
                    params.frame.height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (layered)
        SetLayeredWindowAttributes(frame_, 0, static_cast<BYTE>(params.opacity * 255 + 0.5), LWA_ALPHA);
    CreateWindowExW(WS_EX_CONTROLPARENT, kSurfaceClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1, 1,
                    frame_, nullptr, GetModuleHandleW(nullptr), this);
    AllWindows().push_back(this);
    UpdateScrollBars();
}

Win32Window::~Win32Window()
{
    auto& all = AllWindows();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    accessibility_.reset();
    for (Win32ControlPeer* peer : peers_)
        peer->window_ = nullptr;
    if (frame_) {
        SetWindowLongPtrW(frame_, GWLP_USERDATA, 0);
        SetWindowLongPtrW(surface_, GWLP_USERDATA, 0);
        DestroyWindow(frame_);
    }
    DeleteObject(background_);
}

Win32Window* Win32Window::Of(HWND hwnd)
{
    const HWND root = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
    for (Win32Window* window : AllWindows())
        if (window->frame_ == root)
            return window;
    return nullptr;
}

void Win32Window::SetCaption(const std::string& caption)
{
    SetWindowTextW(frame_, Widen(caption).c_str());
}

void Win32Window::SetExtent(const backend::Size& extent)
{
    extent_ = {std::max(extent.width, 1), std::max(extent.height, 1)};
    SetWindowPos(surface_, nullptr, 0, 0, extent_.width, extent_.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateScrollBars();
}

void Win32Window::Invalidate(const backend::Rect& box)
{
    const RECT area = ToRECT(box);
    InvalidateRect(surface_, &area, FALSE);
}

void Win32Window::InvalidateAll()
{
    InvalidateRect(surface_, nullptr, FALSE);
}

void Win32Window::Show(bool first)
{
    // The first showing takes the way the program was started: normal, maximised or minimised.
    ShowWindow(frame_, first ? SW_SHOWDEFAULT : SW_SHOW);
    UpdateWindow(frame_);
}

void Win32Window::Hide()
{
    ShowWindow(frame_, SW_HIDE);
}

bool Win32Window::Showing() const
{
    return IsWindowVisible(frame_);
}

backend::Size Win32Window::ClientSize() const
{
    RECT client{};
    GetClientRect(frame_, &client);
    return {client.right, client.bottom};
}

bool Win32Window::HorzScrollBarVisible() const
{
    return (GetWindowLongW(frame_, GWL_STYLE) & WS_HSCROLL) != 0;
}

bool Win32Window::VertScrollBarVisible() const
{
    return (GetWindowLongW(frame_, GWL_STYLE) & WS_VSCROLL) != 0;
}

std::unique_ptr<backend::ControlPeer> Win32Window::NewControl(const backend::ControlParams& params)
{
    DWORD style = WS_CHILD | WS_TABSTOP | (params.visible ? WS_VISIBLE : 0) | (params.enabled ? 0 : WS_DISABLED);
    DWORD extended = WS_EX_CLIENTEDGE;
    const wchar_t* windowClass = L"EDIT";
    switch (params.kind) {
    case backend::ControlKind::Edit:
        style |= ES_AUTOHSCROLL;
        break;
    case backend::ControlKind::Button:
        windowClass = L"BUTTON";
        style |= BS_PUSHBUTTON;
        extended = 0;
        break;
    case backend::ControlKind::Memo:
        // Editable, Enter breaks the line; without a horizontal scroll the text wraps.
        style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | (params.readOnly ? ES_READONLY : 0) |
                 (params.wordWrap ? 0 : ES_AUTOHSCROLL) | (params.horizontalScrollBar ? WS_HSCROLL : 0) |
                 (params.verticalScrollBar ? WS_VSCROLL : 0);
        break;
    }
    const HWND hwnd = CreateWindowExW(extended, windowClass, L"", style, params.bounds.left,
                                      params.bounds.top, params.bounds.width, params.bounds.height, surface_,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId_++)),
                                      GetModuleHandleW(nullptr), nullptr);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(params.font)), FALSE);
    auto peer = std::make_unique<Win32ControlPeer>(*this, params, hwnd);
    // No length limit: the text file's longest line goes in whole.
    if (params.kind != backend::ControlKind::Button)
        SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);
    peer->SetText(params.text);
    peers_.push_back(peer.get());
    return peer;
}

void Win32Window::SetTabOrder(const std::vector<backend::ControlPeer*>& order)
{
    // The children's order is the one the system's own navigation and screen readers use.
    HWND previous = HWND_TOP;
    for (backend::ControlPeer* peer : order) {
        const HWND hwnd = static_cast<Win32ControlPeer*>(peer)->Handle();
        SetWindowPos(hwnd, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = hwnd;
    }
}

void Win32Window::Forget(Win32ControlPeer* peer)
{
    peers_.erase(std::remove(peers_.begin(), peers_.end(), peer), peers_.end());
    if (lastFocus_ == peer->Handle())
        lastFocus_ = nullptr;
}

Win32ControlPeer* Win32Window::PeerOf(HWND hwnd) const
{
    for (Win32ControlPeer* peer : peers_)
        if (peer->Handle() == hwnd)
            return peer;
    return nullptr;
}

bool Win32Window::TakeKey(const MSG& message)
{
    if (message.message != WM_KEYDOWN)
        return false;
    switch (message.wParam) {
    case VK_TAB:
        if (Pressed(VK_CONTROL) || Pressed(VK_MENU))
            return false;
        MoveFocus(Pressed(VK_SHIFT));
        return true;
    case VK_RETURN: {
        const Win32ControlPeer* peer = PeerOf(GetFocus());
        return !(peer && peer->Kind() == backend::ControlKind::Memo);
    }
    case VK_ESCAPE:
        return true;
    default:
        return false;
    }
}

void Win32Window::MoveFocus(bool backwards)
{
    auto* next = dynamic_cast<Win32ControlPeer*>(events_.TabPressed(backwards));
    if (!next)
        return;
    next->SetFocus();
    // Tabbing into an entry box selects its text, so that typing replaces it.
    if (next->Kind() == backend::ControlKind::Edit)
        SendMessageW(next->Handle(), EM_SETSEL, 0, -1);
    // The whole control comes into view, where it fits; else its top left corner.
    RECT place{};
    GetWindowRect(next->Handle(), &place);
    MapWindowPoints(nullptr, surface_, reinterpret_cast<POINT*>(&place), 2);
    const backend::Size client = ClientSize();
    ScrollTo(backend::ScrollToShow(scrollX_, place.left, place.right, client.width),
             backend::ScrollToShow(scrollY_, place.top, place.bottom, client.height));
}

void Win32Window::UpdateScrollBars()
{
    if (updatingScrollBars_)
        return;
    updatingScrollBars_ = true;
    // The client area as it would be without the bars that show now.
    const backend::Size client = ClientSize();
    const backend::Size bar{GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
    const backend::Size room{client.width + (VertScrollBarVisible() ? bar.width : 0),
                             client.height + (HorzScrollBarVisible() ? bar.height : 0)};
    const backend::ScrollBars bars = backend::ScrollBarsFor(extent_, room, bar);
    // The system shows a bar whose page is smaller than its range, and hides it otherwise.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMax = extent_.width - 1;
    info.nPage = static_cast<UINT>(std::max(room.width - (bars.vertical ? bar.width : 0), 0));
    SetScrollInfo(frame_, SB_HORZ, &info, TRUE);
    info.nMax = extent_.height - 1;
    info.nPage = static_cast<UINT>(std::max(room.height - (bars.horizontal ? bar.height : 0), 0));
    SetScrollInfo(frame_, SB_VERT, &info, TRUE);
    updatingScrollBars_ = false;
    ScrollTo(scrollX_, scrollY_);
}

void Win32Window::ScrollTo(int x, int y)
{
    const backend::Size client = ClientSize();
    x = std::clamp(x, 0, std::max(extent_.width - client.width, 0));
    y = std::clamp(y, 0, std::max(extent_.height - client.height, 0));
    SetScrollPos(frame_, SB_HORZ, x, TRUE);
    SetScrollPos(frame_, SB_VERT, y, TRUE);
    if (x == scrollX_ && y == scrollY_)
        return;
    scrollX_ = x;
    scrollY_ = y;
    SetWindowPos(surface_, nullptr, -x, -y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::Scroll(int bar, WORD request)
{
    const bool horizontal = bar == SB_HORZ;
    const int page = horizontal ? ClientSize().width : ClientSize().height;
    const int now = horizontal ? scrollX_ : scrollY_;
    int to = now;
    switch (request) {
    case SB_LINEUP: to = now - kScrollLine; break;
    case SB_LINEDOWN: to = now + kScrollLine; break;
    case SB_PAGEUP: to = now - page; break;
    case SB_PAGEDOWN: to = now + page; break;
    case SB_TOP: to = 0; break;
    case SB_BOTTOM: to = horizontal ? extent_.width : extent_.height; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(frame_, bar, &info);
        to = info.nTrackPos;
        break;
    }
    default: return;
    }
    if (horizontal)
        ScrollTo(to, scrollY_);
    else
        ScrollTo(scrollX_, to);
}

LRESULT Win32Window::FrameMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        UpdateScrollBars();
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        Scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        ScrollTo(scrollX_, scrollY_ - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3 * kScrollLine);
        return 0;
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(frame_, &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, background_);
        return 1;
    }
    case WM_ACTIVATE:
        // The focus leaves with the window and comes back to the control that had it.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            lastFocus_ = focus && PeerOf(focus) ? focus : nullptr;
        } else if (lastFocus_ && IsWindow(lastFocus_)) {
            ::SetFocus(lastFocus_);
            return 0;
        }
        break;
    case WM_CLOSE: {
        // The window belongs to its form, which destroys it; closing only hides it, and the
        // last one hidden ends the event loop.
        events_.Closing();
        ShowWindow(frame_, SW_HIDE);
        const auto& all = AllWindows();
        if (std::none_of(all.begin(), all.end(), [](Win32Window* window) { return window->Showing(); }))
            PostQuitMessage(0);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(frame_, message, wParam, lParam);
}

LRESULT Win32Window::SurfaceMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(surface_, &paint);
        PaintInto(dc, paint.rcPaint);
        EndPaint(surface_, &paint);
        return 0;
    }
    case WM_PRINTCLIENT: {
        // Asked to paint into another's device context (a print of the window, a magnifier): all
        // of the surface, whatever is on the screen.
        const RECT all{0, 0, extent_.width, extent_.height};
        PaintInto(reinterpret_cast<HDC>(wParam), all);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == NM_CUSTOMDRAW)
            if (const Win32ControlPeer* peer = PeerOf(header->hwndFrom);
                peer && peer->Kind() == backend::ControlKind::Button)
                return peer->DrawCaption(*reinterpret_cast<const NMCUSTOMDRAW*>(lParam));
        return 0;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED)
            if (Win32ControlPeer* peer = PeerOf(reinterpret_cast<HWND>(lParam)))
                peer->Pressed();
        return 0;
    case kLater:
        if (Win32ControlPeer* peer = PeerOf(reinterpret_cast<HWND>(lParam)))
            peer->RunLater();
        return 0;
    case WM_GETOBJECT:
        if (static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
            if (!accessibility_)
                accessibility_ = std::make_unique<SurfaceAccessibility>(surface_, events_);
            if (const LRESULT answer = accessibility_->Answer(wParam))
                return answer;
        }
        return DefWindowProcW(surface_, message, wParam, lParam);
    default:
        return DefWindowProcW(surface_, message, wParam, lParam);
    }
}

void Win32Window::PaintInto(HDC dc, const RECT& area)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return;
    // Painted aside and put on the screen at once, so that nothing flickers.
    const HDC memory = CreateCompatibleDC(dc);
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    SetViewportOrgEx(memory, -area.left, -area.top, nullptr);
    Win32Canvas canvas(memory, {0, 0, extent_.width, extent_.height});
    events_.Paint(canvas);
    SetViewportOrgEx(memory, 0, 0, nullptr);
    BitBlt(dc, area.left, area.top, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

void Win32Window::AccessibleNameChanged(backend::AccessiblePlace place)
{
    if (accessibility_)
        accessibility_->NameChanged(place);
}

void Win32Window::AccessibleItemsChanged()
{
    if (accessibility_)
        accessibility_->ItemsChanged();
}

void Win32Window::KeepFocus()
{
    if (GetActiveWindow() != frame_)
        lastFocus_ = nullptr;
    else
        ::SetFocus(frame_);
}

} // namespace win32backend
