#pragma once

// The media device on this desktop: one file per open device, played once from its beginning,
// independent of every other player. The sound engine behind it is a module loaded at the first
// Open (see SoundEngine.h), so the sound system stays out of the program until then.

#include "backend/Backend.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Starts the sound system and loads the parts that play MP3, MIDI and WAV, so that the first Open
// does not pay for it. Safe from any thread and any number of times; Open starts the sound system
// itself when nobody warmed it up.
void WarmUpAudio();

// Where a player's sound goes in tests instead of the sound device, so that a test can hear it.
// It renders at the speed of the clock, like a real device, and is safe to read from any thread.
class AudioCapture {
public:
    AudioCapture();
    ~AudioCapture();
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;

    // Audio frames (one sample instant, all channels) that reached the capture so far.
    std::int64_t Frames() const;
    // Of those, the frames in which some channel is louder than silence (about -60 dB).
    std::int64_t LoudFrames() const;
    // For each Open whose sound came out, in order: the position in the file of its first frame.
    std::vector<std::chrono::milliseconds> Starts() const;
    // How many sounds played to their end.
    int Ends() const;

    // Block until LoudFrames() reaches `count` (or Ends() reaches `count`) or `timeout` passes;
    // true when it was reached.
    bool WaitForLoudFrames(std::int64_t count, std::chrono::milliseconds timeout) const;
    bool WaitForEnds(int count, std::chrono::milliseconds timeout) const;

    struct State;

private:
    friend class AudioPlayer;
    std::shared_ptr<State> state_;
};

class AudioPlayer : public backend::MediaDevice {
public:
    AudioPlayer();            // costs nothing: the sound system starts at the first Open
    ~AudioPlayer() override;  // closes an open device, so its sound stops
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Closes what is open (exactly as Close), then opens `fileName`, a name without a folder being
    // looked up in the current directory, and waits until it is ready to sound from its
    // beginning. Fails with the sound system's own text for a missing, unreadable or unplayable
    // file (one with no sound in it included), or "Unknown error code" when it gives none; the
    // player is then closed. Without a working sound device the file still opens and plays
    // silently.
    [[nodiscard]] backend::Failure Open(const std::string& fileName) override;
    // Starts the open sound and returns at once; it plays once to its end and then stays open and
    // silent. Fails with kNotOpenText when closed. A refused start is only recorded in
    // LastError(). `completed` is called from one of the sound system's threads.
    [[nodiscard]] backend::Failure Play(std::function<void()> completed) override;
    [[nodiscard]] backend::Failure Play() { return Play(nullptr); }
    // Stops the sound and releases the file. Does nothing when closed. A refused close is
    // recorded in LastError() and leaves the player open, to be tried again.
    void Close() override;

    bool IsOpen() const override;
    // The sound system's error code for the last Open, Play or Close that had a device to work on;
    // 0 when it succeeded.
    int LastError() const;

    // Test seams, taking effect at the next Open: send the sound to `capture` instead of the
    // sound device, or use `sinkDescription` (the sound system's element syntax) as the device.
    void RouteToCapture(std::shared_ptr<AudioCapture> capture);
    void RouteToDevice(const std::string& sinkDescription);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
