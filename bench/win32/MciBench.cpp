// How long the game's own media device takes to open and start a tune, on the first press in a
// process and on the presses after it. A press is what the music button does: open the file and
// play it; every later press is preceded by the stop button's close. Between presses the tune
// plays for a moment, with the messages of the thread taken as the game's loop takes them.
//
//   mci_bench [FILE [LATER_PRESSES]]      (vrolijk.mp3 and 10 by default)
//
// Prints one figure a line, "name milliseconds": first_open_ms, first_play_ms, and for every later
// press later_close_ms, later_open_ms and later_play_ms. Exits with 1 when the device refuses.

#include "MciDevice.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

double Now()
{
    static const double perMillisecond = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / perMillisecond;
}

// Lets the sound run for a while, handing the thread's messages on meanwhile.
void PlayFor(DWORD milliseconds)
{
    const ULONGLONG until = GetTickCount64() + milliseconds;
    for (ULONGLONG now = GetTickCount64(); now < until; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - now), QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

[[noreturn]] void Fail(const char* what, const std::string& why)
{
    std::fprintf(stderr, "mci_bench: %s: %s\n", what, why.c_str());
    std::exit(1);
}

// One press: open and play, each timed. A play the system refuses is only recorded by the device,
// so it is looked for here.
void Press(MciDevice& device, const std::string& file, const char* prefix)
{
    const double beforeOpen = Now();
    if (const auto failure = device.Open(file))
        Fail("open", *failure);
    const double beforePlay = Now();
    if (const auto failure = device.Play(nullptr))
        Fail("play", *failure);
    const double played = Now();
    if (device.LastError() != 0)
        Fail("play", MciErrorText(device.LastError()));
    std::printf("%s_open_ms %.2f\n%s_play_ms %.2f\n", prefix, beforePlay - beforeOpen, prefix, played - beforePlay);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string file = argc > 1 ? argv[1] : "vrolijk.mp3";
    const int later = argc > 2 ? std::atoi(argv[2]) : 10;
    if (later < 0)
        Fail("usage", "mci_bench [FILE [LATER_PRESSES]]");

    // The game makes its players with its window, before any press.
    MciDevice device;
    Press(device, file, "first");
    for (int press = 0; press < later; ++press) {
        PlayFor(200);
        const double beforeClose = Now();
        device.Close();
        const double closed = Now();
        if (device.IsOpen())
            Fail("close", MciErrorText(device.LastError()));
        std::printf("later_close_ms %.2f\n", closed - beforeClose);
        Press(device, file, "later");
    }
    PlayFor(200);
    device.Close();
    return 0;
}
