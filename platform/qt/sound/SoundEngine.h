#pragma once

// What the platform and its sound engine share. The engine (platform/sound) is built as a module
// of its own and loaded at the first use of sound, so that the sound system and the libraries it
// brings cost the program nothing until then: no time before its window shows, no memory.

#include "AudioPlayer.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// What the sound engine says when asked to play with nothing open (the game never asks: what a
// closed player says is the core's).
inline constexpr const char* kNotOpenText = "Nothing is open.";
inline constexpr const char* kDefaultDevice = "autoaudiosink";

// What a capture has heard, filled by the engine's sound threads and read by the test.
struct AudioCapture::State {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::int64_t frames = 0;
    std::int64_t loudFrames = 0;
    int ends = 0;
    std::vector<std::chrono::milliseconds> starts;
};

// One player's device in the engine; AudioPlayer says what each operation does.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;  // closes an open device
    // Opens `fileName` with its sound going to `capture` when there is one, else to `device`
    // (the sound system's element syntax).
    virtual backend::Failure Open(const std::string& fileName, const std::shared_ptr<AudioCapture::State>& capture,
                                  const std::string& device) = 0;
    virtual backend::Failure Play(std::function<void()> completed) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual int LastError() const = 0;
};

// The module's one entry point, found by the name kSoundEngineEntry.
struct SoundEngine {
    void (*warmUp)();
    SoundDevice* (*newDevice)();
};

inline constexpr const char* kSoundEngineEntry = "TornakelSoundEngine";
extern "C" const SoundEngine* TornakelSoundEngine();
