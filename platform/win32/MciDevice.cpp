#include "MciDevice.h"
#include "SystemLibrary.h"
#include "WideText.h"

#include <windows.h>
#include <mmsystem.h>

#include <utility>

namespace {

constexpr wchar_t kWindowClass[] = L"TornakelMciNotify";

// The media system's library is loaded at the first command rather than with the program: under
// Wine it brings the audio compression manager and COM along, which cost the start-up about 20 ms
// of processor time (of some 170) before the window showed.
struct MciLibrary {
    decltype(&mciSendCommandW) sendCommand = nullptr;
    decltype(&mciGetErrorStringW) errorString = nullptr;
};

const MciLibrary& Mci()
{
    static const MciLibrary library = [] {
        const SystemLibrary winmm(L"winmm.dll");
        return MciLibrary{winmm.Find<decltype(&mciSendCommandW)>("mciSendCommandW"),
                          winmm.Find<decltype(&mciGetErrorStringW)>("mciGetErrorStringW")};
    }();
    return library;
}

} // namespace

std::uint32_t MciDevice::SendToSystem(std::uint32_t device, unsigned command, std::uintptr_t flags, void* parameters)
{
    const auto send = Mci().sendCommand;
    return send ? send(device, command, flags, reinterpret_cast<DWORD_PTR>(parameters)) : MCIERR_CANNOT_LOAD_DRIVER;
}

std::string MciErrorText(std::uint32_t code)
{
    wchar_t text[MAXERRORLENGTH] = {};
    const auto errorString = Mci().errorString;
    if (!errorString || !errorString(code, text, MAXERRORLENGTH) || !text[0])
        return "Unknown error code";
    return Narrow(text);
}

// The hidden window's handler: the notices go to the player that owns the window.
struct MciNotify {
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == MM_MCINOTIFY) {
            if (auto* device = reinterpret_cast<MciDevice*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
                device->TakeNotice(static_cast<unsigned>(wParam));
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

MciDevice::MciDevice(Sender send) : send_(std::move(send))
{
    static const ATOM windowClass = [] {
        WNDCLASSW description{};
        description.lpfnWndProc = &MciNotify::Proc;
        description.hInstance = GetModuleHandleW(nullptr);
        description.lpszClassName = kWindowClass;
        return RegisterClassW(&description);
    }();
    // A window that only takes messages: never shown, never in the list of windows.
    if (windowClass)
        window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (window_)
        SetWindowLongPtrW(static_cast<HWND>(window_), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

MciDevice::~MciDevice()
{
    Close();
    if (window_)
        DestroyWindow(static_cast<HWND>(window_));
}

MciDevice::Failure MciDevice::Open(const std::string& fileName)
{
    Close();
    if (IsOpen())
        return MciErrorText(lastError_);

    const std::wstring element = Widen(fileName);
    MCI_OPEN_PARMSW parameters{};
    parameters.lpstrElementName = element.c_str();
    // No device type: the system chooses one by the extension. Not shareable: this player's own.
    lastError_ = send_(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, &parameters);
    if (lastError_ != 0)
        return MciErrorText(lastError_);
    deviceId_ = parameters.wDeviceID;
    return std::nullopt;
}

MciDevice::Failure MciDevice::Play(std::function<void()> completed)
{
    if (!IsOpen())
        return MciErrorText(lastError_ = MCIERR_INVALID_DEVICE_ID);
    MCI_PLAY_PARMS parameters{};
    parameters.dwCallback = reinterpret_cast<DWORD_PTR>(window_);
    lastError_ = send_(deviceId_, MCI_PLAY, MCI_NOTIFY, &parameters);
    completed_ = lastError_ == 0 ? std::move(completed) : nullptr;
    return std::nullopt;
}

void MciDevice::Close()
{
    if (!IsOpen())
        return;
    MCI_GENERIC_PARMS parameters{};
    lastError_ = send_(deviceId_, MCI_CLOSE, MCI_WAIT, &parameters);
    if (lastError_ != 0)
        return;
    deviceId_ = 0;
    completed_ = nullptr;
    DropNotices();
}

// Every notice still queued for a closed device is dropped at its Close, so whatever comes here
// is the open device's. (Its number in the notice is not looked at: Wine's MP3 device sends 0.)
void MciDevice::TakeNotice(unsigned notice)
{
    lastNotice_ = notice;
    if (notice == MCI_NOTIFY_SUCCESSFUL && completed_) {
        auto completed = std::move(completed_);
        completed_ = nullptr;
        completed();
    }
}

// Notices of a closed device that are still queued: its end is no end of the next sound, which
// may even get the same device number.
void MciDevice::DropNotices()
{
    MSG message;
    while (window_ && PeekMessageW(&message, static_cast<HWND>(window_), MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE))
        lastNotice_ = static_cast<unsigned>(message.wParam);
}
