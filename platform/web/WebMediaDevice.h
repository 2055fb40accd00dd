#pragma once

// A media player's device in a web page (page/media.js does the work): the MP3 through an audio
// element, a MIDI file through the synthesiser, each read from the page's own folder.
//
// Open waits, as a desktop's device does, until the sound is ready to play from its beginning or
// has failed: the browser answers only later, so the program's stack is suspended meanwhile
// (Asyncify) and the page runs on. Play and Close do not wait. The end of a played sound comes
// back through the page's own loop, later, like every other notice.

#include "backend/Backend.h"

#include <functional>
#include <string>

namespace webbackend {

class WebMediaDevice : public backend::MediaDevice {
public:
    WebMediaDevice();
    ~WebMediaDevice() override;  // closes an open device, so its sound stops
    WebMediaDevice(const WebMediaDevice&) = delete;
    WebMediaDevice& operator=(const WebMediaDevice&) = delete;

    // Closes what is open, then opens `fileName` from the page's folder. Fails with the browser's
    // text (or the server's answer, for a file it does not have) for the MP3, the synthesiser's
    // own for a MIDI file it cannot read, and "Unknown error code" when there is none; the player
    // is then closed.
    [[nodiscard]] backend::Failure Open(const std::string& fileName) override;
    // Starts the open sound and returns at once; `completed` runs once it has been heard to its
    // end (for a MIDI file: its length, not the synthesiser's idle time after it). "No MCI device
    // open" when closed.
    [[nodiscard]] backend::Failure Play(std::function<void()> completed) override;
    // Silences the sound at once and releases the file; does nothing when closed.
    void Close() override;
    bool IsOpen() const override { return open_; }

    // The page reports that the sound of device `id` has played to its end.
    static void Ended(int id);

private:
    int id_;
    bool open_ = false;
    std::function<void()> completed_;
};

// Loads the synthesiser and its soundfont in the page's background, so that the first tune
// starts at once. Returns at once; safe any number of times.
void WarmUpPageSound();

} // namespace webbackend
