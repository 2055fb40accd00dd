#pragma once

// The Windows backend's own classes. Included by the backend's sources and by tests that look at
// the real windows, never by the platform's core or the game.

#include "Win32Accessible.h"
#include "backend/Backend.h"

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace win32backend {

COLORREF ToColorRef(backend::Colour colour);
RECT ToRECT(const backend::Rect& box);
// Asks the surface to run what a control was given to do later; lParam is the control's window.
inline constexpr UINT kLater = WM_APP + 1;

// One GDI font per distinct font the layout names, kept for the program's life: a window's
// controls and its painting share them. The layout's faces are the system's own.
HFONT FontFor(const backend::Font& font);

// The core's painting on a device context, for as long as one paint lasts.
class Win32Canvas : public backend::Canvas {
public:
    Win32Canvas(HDC dc, backend::Rect bounds);

    backend::Rect Bounds() const override;
    void FillRect(const backend::Rect& box, backend::Colour colour) override;
    void Shape(backend::ShapeKind kind, const backend::Rect& box, const backend::Pen& pen,
               const backend::Brush& brush) override;
    void Text(const backend::Rect& box, const std::string& text, const backend::Font& font,
              backend::Colour colour) override;

private:
    HDC dc_;
    backend::Rect bounds_;
};

// The hidden top-level window of the application: it owns the error box.
HWND ApplicationWindow();

class Win32Window;

class Win32ControlPeer : public backend::ControlPeer {
public:
    Win32ControlPeer(Win32Window& window, const backend::ControlParams& params, HWND hwnd);
    ~Win32ControlPeer() override;

    void SetBounds(const backend::Rect& box) override;
    void SetEnabled(bool enabled) override;
    void SetVisible(bool visible) override;
    void SetText(const std::string& text) override;
    std::string Text() const override;
    void Later(std::function<void()> task) override;
    void SetFocus() override;
    bool HasFocus() const override;
    void SetAccessibleName(const std::string& name) override;

    HWND Handle() const { return hwnd_; }
    backend::ControlKind Kind() const { return kind_; }
    // The player pressed the button.
    void Pressed() const;
    // What was given to Later, now that the event loop has turned.
    void RunLater();
    // A button's caption in its own colour over the face the system drew; the custom-draw answer.
    LRESULT DrawCaption(const NMCUSTOMDRAW& draw) const;

private:
    friend class Win32Window;
    static LRESULT CALLBACK NamedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR peer);

    Win32Window* window_;  // null once the window has gone
    backend::ControlKind kind_;
    HWND hwnd_;
    COLORREF textColour_;
    std::function<void()> pressed_;
    backend::LaterTasks later_;
    std::string accessibleName_;
};

class Win32Window : public backend::Window {
public:
    Win32Window(const backend::WindowParams& params, backend::WindowEvents& events);
    ~Win32Window() override;

    void SetCaption(const std::string& caption) override;
    void SetExtent(const backend::Size& extent) override;
    void Invalidate(const backend::Rect& box) override;
    void InvalidateAll() override;
    void Show(bool first) override;
    void Hide() override;
    bool Showing() const override;
    backend::Size ClientSize() const override;
    bool HorzScrollBarVisible() const override;
    bool VertScrollBarVisible() const override;
    std::unique_ptr<backend::ControlPeer> NewControl(const backend::ControlParams& params) override;
    void SetTabOrder(const std::vector<backend::ControlPeer*>& order) override;
    void KeepFocus() override;
    void AccessibleNameChanged(backend::AccessiblePlace place) override;
    void AccessibleItemsChanged() override;

    HWND Frame() const { return frame_; }
    HWND Surface() const { return surface_; }

    // Keys the window handles itself before a control sees them: Tab and Shift+Tab move the
    // focus where the core says, and Enter and Esc press nothing (Enter still breaks a line in a
    // memo). True when the message was taken.
    bool TakeKey(const MSG& message);

    // The window of which `hwnd` is the frame or a part, or null.
    static Win32Window* Of(HWND hwnd);

private:
    friend struct WindowProcs;
    friend class Win32ControlPeer;

    LRESULT FrameMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT SurfaceMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void PaintInto(HDC dc, const RECT& area);
    void UpdateScrollBars();
    void ScrollTo(int x, int y);
    void Scroll(int bar, WORD request);
    void MoveFocus(bool backwards);
    void Forget(Win32ControlPeer* peer);
    Win32ControlPeer* PeerOf(HWND hwnd) const;

    backend::WindowEvents& events_;
    HWND frame_ = nullptr;
    HWND surface_ = nullptr;
    HBRUSH background_ = nullptr;
    backend::Size extent_{1, 1};
    int scrollX_ = 0, scrollY_ = 0;
    bool updatingScrollBars_ = false;
    HWND lastFocus_ = nullptr;
    int nextId_ = 100;  // below 100 are IDOK, IDCANCEL and their kin, which no control may be
    std::vector<Win32ControlPeer*> peers_;  // in creation order
    std::unique_ptr<SurfaceAccessibility> accessibility_;  // once assistive technology asked
};

// For tests: the windows behind the core's objects.
inline Win32Window* WindowOf(const backend::Window* window)
{
    return dynamic_cast<Win32Window*>(const_cast<backend::Window*>(window));
}

inline HWND HandleOf(const backend::ControlPeer* peer)
{
    const auto* win32Peer = dynamic_cast<const Win32ControlPeer*>(peer);
    return win32Peer ? win32Peer->Handle() : nullptr;
}

// Handles every message waiting on this thread the way the event loop does, and returns.
void ProcessMessages();

} // namespace win32backend
