// The windowed controls: an entry box, a button or a memo, each a system control on the window's
// surface.

#include "Win32Backend_p.h"
#include "WideText.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <utility>

namespace win32backend {

Win32ControlPeer::Win32ControlPeer(Win32Window& window, const backend::ControlParams& params, HWND hwnd)
    : window_(&window), kind_(params.kind), hwnd_(hwnd), textColour_(ToColorRef(params.textColour)),
      pressed_(params.pressed)
{
}

LRESULT Win32ControlPeer::DrawCaption(const NMCUSTOMDRAW& draw) const
{
    // The system draws the face (themed or classic, pressed, hot, disabled) before this stage,
    // and would draw the caption in its own text colour after it: the caption and the focus
    // rectangle are drawn here instead, in the places the system gives them.
    if (draw.dwDrawStage != CDDS_PREPAINT)
        return CDRF_DODEFAULT;
    const HDC dc = draw.hdc;
    const bool disabled = (draw.uItemState & CDIS_DISABLED) != 0;
    const bool pushed = (draw.uItemState & CDIS_SELECTED) != 0;
    const LRESULT cues = SendMessageW(hwnd_, WM_QUERYUISTATE, 0, 0);
    const HTHEME theme = GetWindowTheme(hwnd_);
    RECT content = draw.rc;
    if (theme) {
        const int state = disabled ? PBS_DISABLED : pushed ? PBS_PRESSED
                          : (draw.uItemState & CDIS_HOT) ? PBS_HOT
                          : (draw.uItemState & CDIS_DEFAULT) ? PBS_DEFAULTED : PBS_NORMAL;
        GetThemeBackgroundContentRect(theme, dc, BP_PUSHBUTTON, state, &draw.rc, &content);
    } else {
        InflateRect(&content, -3, -3);
    }
    RECT text = content;
    if (pushed && !theme)
        OffsetRect(&text, 1, 1);  // the classic face sinks its caption when pressed

    const std::wstring caption = WindowText(hwnd_);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | ((cues & UISF_HIDEACCEL) ? DT_HIDEPREFIX : 0);
    const int mode = SetBkMode(dc, TRANSPARENT);
    if (disabled && !theme) {
        // The classic disabled caption is engraved: grey with a light shadow.
        RECT measured = text;
        DrawTextW(dc, caption.c_str(), -1, &measured, format | DT_CALCRECT);
        const int width = measured.right - measured.left, height = measured.bottom - measured.top;
        DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(caption.c_str()), 0,
                   text.left + (text.right - text.left - width) / 2, text.top + (text.bottom - text.top - height) / 2,
                   width, height, DST_PREFIXTEXT | DSS_DISABLED);
    } else {
        COLORREF colour = textColour_;
        if (disabled && FAILED(GetThemeColor(theme, BP_PUSHBUTTON, PBS_DISABLED, TMT_TEXTCOLOR, &colour)))
            colour = GetSysColor(COLOR_GRAYTEXT);
        const COLORREF previous = SetTextColor(dc, colour);
        DrawTextW(dc, caption.c_str(), -1, &text, format);
        SetTextColor(dc, previous);
    }
    SetBkMode(dc, mode);
    if ((draw.uItemState & CDIS_FOCUS) && !(cues & UISF_HIDEFOCUS))
        DrawFocusRect(dc, &content);
    return CDRF_SKIPDEFAULT;
}

Win32ControlPeer::~Win32ControlPeer()
{
    if (window_)
        window_->Forget(this);
    if (IsWindow(hwnd_))
        DestroyWindow(hwnd_);
}

void Win32ControlPeer::SetBounds(const backend::Rect& box)
{
    MoveWindow(hwnd_, box.left, box.top, box.width, box.height, TRUE);
}

void Win32ControlPeer::SetEnabled(bool enabled)
{
    EnableWindow(hwnd_, enabled);
}

void Win32ControlPeer::SetVisible(bool visible)
{
    ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}

void Win32ControlPeer::SetText(const std::string& text)
{
    const std::wstring wide = Widen(text);
    SetWindowTextW(hwnd_, (kind_ == backend::ControlKind::Memo ? WithCrLf(wide) : wide).c_str());
}

std::string Win32ControlPeer::Text() const
{
    const std::wstring text = WindowText(hwnd_);
    return Narrow(kind_ == backend::ControlKind::Memo ? WithoutCrLf(text) : text);
}

void Win32ControlPeer::Later(std::function<void()> task)
{
    if (later_.Add(std::move(task)) && window_)
        PostMessageW(window_->Surface(), kLater, 0, reinterpret_cast<LPARAM>(hwnd_));
}

void Win32ControlPeer::RunLater()
{
    later_.Run();
}

// While a box stands over the window, the focus the window gives back when it is active again is
// the window's focus.
void Win32ControlPeer::SetFocus()
{
    if (window_ && GetActiveWindow() != window_->Frame())
        window_->lastFocus_ = hwnd_;
    else
        ::SetFocus(hwnd_);
}

bool Win32ControlPeer::HasFocus() const
{
    if (window_ && GetActiveWindow() != window_->Frame())
        return window_->lastFocus_ == hwnd_;
    return GetFocus() == hwnd_;
}

void Win32ControlPeer::SetAccessibleName(const std::string& name)
{
    accessibleName_ = name;
    // The control's own window procedure does all else; this one, put before it once however
    // often the name changes, only answers to the name.
    if (!accessibleName_.empty())
        SetWindowSubclass(hwnd_, &Win32ControlPeer::NamedProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK Win32ControlPeer::NamedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR peer)
{
    const std::string& name = reinterpret_cast<const Win32ControlPeer*>(peer)->accessibleName_;
    if (message == WM_GETOBJECT && static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT) &&
        !name.empty())
        if (const LRESULT answer = AnswerNamed(hwnd, name, wParam))
            return answer;
    // Taken off before the control is gone, as the helper asks.
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(hwnd, &Win32ControlPeer::NamedProc, 0);
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

void Win32ControlPeer::Pressed() const
{
    if (pressed_)
        pressed_();
}

} // namespace win32backend
