// The game's sound operations as a player meets them, on the game's hidden window, with the sound
// going where the game sends it. Run from a folder that holds the game's files, vrolijk.mp3 being
// the three-minute tune.
//
//   sound_bench first music|fanfare   start up as the program does (the sound system is warmed
//                                     on a worker beside the window: its time, processor time
//                                     and memory), then time the first press and ten later ones
//                                     of that sound
//   sound_bench memory                resident memory idle, while the music plays, and after
//                                     200 open, play and close cycles of each player
//
// Prints one "name value" line per figure.

#include "AudioPlayer.h"
#include "HiddenGame.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(const std::function<void()>& action)
{
    const auto start = Clock::now();
    action();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// User and system time of all the program's threads.
double ProcessorMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& time) { return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void Print(const std::string& name, double value)
{
    std::cout << name << ' ' << value << std::endl;
}

void FirstAndLaterPresses(const std::string& which)
{
    const bool music = which == "music";
    const std::function<void()> press = music ? StartMusic : PlayFanfare;
    const double first = Milliseconds(press);
    std::vector<double> later;
    for (int i = 0; i < 10; ++i) {
        // A press while the sound is still playing: the game closes it and starts it again.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        later.push_back(Milliseconds(press));
    }
    Print(which + "_first_ms", first);
    Print(which + "_later_ms", Median(later));
    Print(which + "_later_max_ms", *std::max_element(later.begin(), later.end()));
    music ? StopMusic() : StopFanfare();
}

// Resident memory settles a moment after a pipeline is let go, as its threads end.
long SettledResidentKb()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return ResidentKb();
}

// The first cycle loads what every later one uses; from then on nothing may pile up.
void Cycles(const std::string& which, const std::function<void()>& start, const std::function<void()>& stop)
{
    long afterFirst = 0;
    long halfway = 0;
    for (int cycle = 1; cycle <= 200; ++cycle) {
        start();
        stop();
        if (cycle == 1)
            afterFirst = SettledResidentKb();
        if (cycle == 100)
            halfway = SettledResidentKb();
    }
    const long afterLast = SettledResidentKb();
    Print(which + "_cycles_rss1_kb", static_cast<double>(afterFirst));
    Print(which + "_cycles_rss100_kb", static_cast<double>(halfway));
    Print(which + "_cycles_rss200_kb", static_cast<double>(afterLast));
    Print(which + "_cycles_growth_kb", static_cast<double>(afterLast - afterFirst));
}

void Memory()
{
    const long idle = SettledResidentKb();
    StartMusic();
    long playing = 0;
    for (int sample = 0; sample < 30; ++sample) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        playing = std::max(playing, ResidentKb());
    }
    StopMusic();
    Print("idle_rss_kb", static_cast<double>(idle));
    Print("music_playing_rss_kb", static_cast<double>(playing));
    Print("music_playing_above_idle_kb", static_cast<double>(playing - idle));

    Cycles("music", StartMusic, StopMusic);
    Cycles("fanfare", PlayFanfare, StopFanfare);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    const std::string which = argc > 2 ? argv[2] : "";
    if (!(mode == "memory" || (mode == "first" && (which == "music" || which == "fanfare")))) {
        std::cerr << "usage: sound_bench first music|fanfare | sound_bench memory\n";
        return 2;
    }

    HiddenGame game(argc, argv);
    // As the program does once its window is shown.
    const long before = ResidentKb();
    const double processorBefore = ProcessorMs();
    Print("warm_up_ms", Milliseconds([] { std::thread(WarmUpAudio).join(); }));
    Print("warm_up_cpu_ms", ProcessorMs() - processorBefore);
    Print("warm_up_rss_kb", static_cast<double>(ResidentKb() - before));

    if (mode == "first")
        FirstAndLaterPresses(which);
    else
        Memory();
    return 0;
}
