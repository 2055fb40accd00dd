// The media players' devices in the page. Each is one of page/media.js's, known there by its
// number: the MP3 through an audio element, a MIDI file through the synthesiser. The program hands
// it the file's bytes from its working folder (the files the page fetched from its own folder).
//
// Open waits, as a desktop's device does, until the sound is ready to play from its beginning or
// has failed: the browser answers only later, so the program's stack is suspended meanwhile
// (Asyncify) and the page runs on, its input waiting as under a box. Play and Close do not wait.
// The end of a played sound comes back through the page's own loop, like every other notice.

#include "WebMedia.h"

#include "PageCalls.h"

#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace webbackend {

namespace {

// What a closed player is called is the core's; the game never asks one to play.
constexpr const char* kNotOpenText = "Nothing is open.";

class WebMediaDevice;

// The devices by the number the page knows them by: an end reported for a device that is gone
// finds nothing to call (the page itself drops the end of a sound closed before it).
std::map<int, WebMediaDevice*>& Devices()
{
    static std::map<int, WebMediaDevice*> devices;
    return devices;
}

// The whole file as the working folder holds it, or the system's text for why not.
backend::Failure ReadWhole(const std::string& fileName, std::string& bytes)
{
    const int file = ::open(fileName.c_str(), O_RDONLY);
    if (file < 0)
        return std::strerror(errno);
    struct stat status {};
    backend::Failure failure;
    if (::fstat(file, &status) != 0)
        failure = std::strerror(errno);
    else if (S_ISDIR(status.st_mode))
        failure = std::strerror(EISDIR);
    else {
        char block[65536];
        ssize_t got = 0;
        while ((got = ::read(file, block, sizeof block)) > 0)
            bytes.append(block, static_cast<std::size_t>(got));
        if (got < 0)
            failure = std::strerror(errno);
    }
    ::close(file);
    return failure;
}

class WebMediaDevice : public backend::MediaDevice {
public:
    WebMediaDevice()
    {
        static int last = 0;
        id_ = ++last;
        Devices()[id_] = this;
    }

    ~WebMediaDevice() override
    {
        Devices().erase(id_);
        web_media_forget(id_);
    }

    WebMediaDevice(const WebMediaDevice&) = delete;
    WebMediaDevice& operator=(const WebMediaDevice&) = delete;

    // Fails with the system's text for a file the working folder does not hold, the browser's for
    // an MP3 it cannot play, the synthesiser's own for a MIDI file it cannot read, and "Unknown
    // error code" when there is none; the player is then closed.
    backend::Failure Open(const std::string& fileName) override
    {
        Close();
        // The page fetches the sounds while the program starts: the file is in the folder once
        // they are all in.
        web_files_wait();
        std::string bytes;
        if (backend::Failure failure = ReadWhole(fileName, bytes))
            return failure;
        const int failureSize = web_media_open(id_, fileName.c_str(), bytes.data(), static_cast<int>(bytes.size()));
        if (failureSize < 0) {
            open_ = true;
            return std::nullopt;
        }
        std::string failure(static_cast<std::size_t>(failureSize) + 1, '\0');
        web_media_failure(failure.data(), static_cast<int>(failure.size()));
        failure.pop_back();
        return failure;
    }

    // `completed` runs once the sound has been heard to its end: for a MIDI file, at its length,
    // not when the synthesiser has gone idle after it.
    backend::Failure Play(std::function<void()> completed) override
    {
        if (!open_)
            return kNotOpenText;
        completed_ = std::move(completed);
        web_media_play(id_);
        return std::nullopt;
    }

    // Silences the sound at once.
    void Close() override
    {
        if (!open_)
            return;
        open_ = false;
        completed_ = nullptr;
        web_media_close(id_);
    }

    bool IsOpen() const override { return open_; }

    void Ended()
    {
        if (!completed_)
            return;
        auto completed = std::move(completed_);
        completed_ = nullptr;
        completed();
    }

private:
    int id_ = 0;
    bool open_ = false;
    std::function<void()> completed_;
};

} // namespace

std::unique_ptr<backend::MediaDevice> NewWebMediaDevice()
{
    return std::make_unique<WebMediaDevice>();
}

void WarmUpWebMedia()
{
    web_media_warm_up();
}

} // namespace webbackend

// The page reports that the sound of device `id` has played to its end.
extern "C" EMSCRIPTEN_KEEPALIVE void web_media_ended(int id)
{
    const auto found = webbackend::Devices().find(id);
    if (found != webbackend::Devices().end())
        found->second->Ended();
}
