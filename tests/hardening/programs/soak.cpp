// The long soak: random play on the real window for a given number of actions (a million by
// default), every rule checked after each action. Prints its figures; exits 1 at the first
// broken rule.
//
//   tornakel_soak [ACTIONS] [SEED]

#include "AudioPlayer.h"
#include "support/GameWindow.h"
#include "support/Soak.h"

#include <QApplication>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Bytes the program holds on its heap: unlike the resident size, it does not count memory freed
// but kept by the allocator.
long HeapKilobytes()
{
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
}

}  // namespace

int main(int argc, char** argv)
{
    const long long actions = argc > 1 ? std::atoll(argv[1]) : 1'000'000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    ScratchFolder folder;
    folder.CopyAssets();
    GameWindow window;
    Soak soak(window, seed);
    const auto started = std::chrono::steady_clock::now();
    const long startRss = ResidentKilobytes();
    auto elapsed = [&started] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    std::printf("soak: %lld actions, seed %llu, %ld kB resident and %ld kB heap at the start\n", actions, seed,
                startRss, HeapKilobytes());
    const std::string broken = soak.Run(actions, [&](const SoakFigures& figures) {
        if (figures.actions % 100'000 == 0)
            std::printf("  %8lld actions  %7.1f s  %ld kB resident  %ld kB heap\n",
                        static_cast<long long>(figures.actions), elapsed(), ResidentKilobytes(), HeapKilobytes());
        std::fflush(stdout);
    });
    std::printf("%s\n", soak.Figures().Summary().c_str());
    std::printf("sound: music %lld loud frames, fanfare %lld loud frames\n",
                static_cast<long long>(soak.Music().LoudFrames()), static_cast<long long>(soak.Fanfare().LoudFrames()));
    std::printf("%.1f s, %ld kB resident and %ld kB heap at the end\n", elapsed(), ResidentKilobytes(),
                HeapKilobytes());
    if (!broken.empty()) {
        std::printf("BROKEN %s\n", broken.c_str());
        return 1;
    }
    std::printf("every rule held after every action\n");
    return 0;
}
