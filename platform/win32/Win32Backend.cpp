// The Windows backend: plain Win32 for the windows and controls, the system's message boxes and
// beep, and MCI for the media devices.
//
// It implements every class of backend/Backend.h: the toolkit, the boxes, the beep and the event
// loop here; the window in Win32Window.cpp, its painted surface in Win32Canvas.cpp, the entry
// boxes, buttons and memo in Win32Controls.cpp, what a screen reader finds on the surface
// (IAccessible) in Win32Accessible.cpp, and the media device in MciDevice.cpp. Where it differs
// from the other two:
// - single-byte text is read in the system's ANSI code page, as the desktop's own programs read
//   it, and the display's pixels per inch are the system's;
// - the painted items are described only when a screen reader asks for them, as on Linux;
// - MCI starts a device's driver at its open, so nothing is readied beforehand; under Wine there
//   is no MIDI sequencer, so the victory tune opens and closes there but makes no sound;
// - the boxes are the system's own message boxes.

#include "MciDevice.h"
#include "Win32Backend_p.h"
#include "WideText.h"

#include <vector>

namespace win32backend {

namespace {

constexpr wchar_t kApplicationClass[] = L"TornakelApplication";

// One message handled the way the event loop handles it: the window's own keys first.
void Dispatch(MSG& message)
{
    if (Win32Window* window = Win32Window::Of(message.hwnd); window && window->TakeKey(message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

// The program's own top-level windows that take input now; a box shown for the application as a
// whole turns them off while it is open, as a box owned by one of them turns off that one.
std::vector<HWND> EnabledTopLevelWindows()
{
    std::vector<HWND> windows;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM list) {
            if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd))
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

class Win32Backend : public backend::Backend {
public:
    bool Start(std::string&) override
    {
        ApplicationWindow();
        return true;
    }

    void Run() override
    {
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0)
            Dispatch(message);
    }

    void Stop() override {}

    std::string ProgramPath() const override
    {
        std::wstring path(MAX_PATH, L'\0');
        for (;;) {
            const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
            if (length < path.size()) {
                path.resize(length);
                return Narrow(path);
            }
            path.resize(path.size() * 2);
        }
    }

    std::unique_ptr<backend::Window> NewWindow(const backend::WindowParams& params,
                                               backend::WindowEvents& events) override
    {
        return std::make_unique<Win32Window>(params, events);
    }

    backend::Size MeasureText(const backend::Font& font, const std::string& text) const override
    {
        const HDC dc = GetDC(nullptr);
        const HGDIOBJ previous = SelectObject(dc, FontFor(font));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        const std::wstring wide = Widen(text);
        SIZE size{};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        SelectObject(dc, previous);
        ReleaseDC(nullptr, dc);
        return {size.cx, metrics.tmHeight};
    }

    // The system's, which the program sees as it is because its manifest says the program scales
    // its own windows.
    int PixelsPerInch() const override
    {
        const HDC dc = GetDC(nullptr);
        const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
        ReleaseDC(nullptr, dc);
        return dpi;
    }

    void ShowMessage(backend::MessageKind kind, const std::string& caption, const std::string& text) override
    {
        const std::wstring shown = WithCrLf(Widen(text));
        const std::wstring title = Widen(caption);
        if (kind == backend::MessageKind::Plain) {
            // Owned by the active window, so that it waits for the box; the system centres it.
            const HWND owner = GetActiveWindow();
            MessageBoxW(owner ? owner : ApplicationWindow(), shown.c_str(), title.c_str(), MB_OK);
            return;
        }
        // The error box belongs to the application, not to one window: every window of the
        // program waits for it, and the one that was active is active again afterwards.
        const HWND active = GetActiveWindow();
        const HWND focus = GetFocus();
        const std::vector<HWND> waiting = EnabledTopLevelWindows();
        for (HWND hwnd : waiting)
            EnableWindow(hwnd, FALSE);
        MessageBoxW(ApplicationWindow(), shown.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
        for (HWND hwnd : waiting)
            if (IsWindow(hwnd))
                EnableWindow(hwnd, TRUE);
        if (active && IsWindow(active) && IsWindowVisible(active))
            SetActiveWindow(active);
        if (focus && IsWindow(focus) && IsWindowEnabled(focus))
            SetFocus(focus);
    }

    void Beep() override { ::MessageBeep(0); }

    std::unique_ptr<backend::MediaDevice> NewMediaDevice() override { return std::make_unique<MciDevice>(); }

    // The system starts a media device's driver at its open; there is nothing to ready before.
    void WarmUpMedia() override {}

    // Programs of the text file's kind read it in the system's ANSI code page, and so does this one.
    std::optional<std::string> ReadSingleByte(const std::string& bytes) const override
    {
        return Narrow(WidenAnsi(bytes));
    }
};

} // namespace

HWND ApplicationWindow()
{
    static const HWND window = [] {
        WNDCLASSW description{};
        description.lpfnWndProc = DefWindowProcW;
        description.hInstance = GetModuleHandleW(nullptr);
        description.lpszClassName = kApplicationClass;
        RegisterClassW(&description);
        // Never shown: it owns the application's boxes, as the desktop expects an owner to.
        return CreateWindowExW(0, kApplicationClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    }();
    return window;
}

void ProcessMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Left for the event loop, which ends on it.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        Dispatch(message);
    }
}

} // namespace win32backend

backend::Backend& backend::Toolkit()
{
    return backend::NeverDestroyed<win32backend::Win32Backend>();
}
