#include "WebMediaDevice.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kNotOpenText = "No MCI device open";

// The devices by the number the page knows them by: a notice for a device that is gone finds
// nothing to call (the page itself drops the end of a sound that was closed).
std::map<int, webbackend::WebMediaDevice*>& Devices()
{
    static std::map<int, webbackend::WebMediaDevice*> devices;
    return devices;
}

int NextId()
{
    static int last = 0;
    return ++last;
}

// The whole file as the program's working folder holds it, or the system's text for why not.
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
        for (;;) {
            const ssize_t got = ::read(file, block, sizeof block);
            if (got < 0) {
                failure = std::strerror(errno);
                break;
            }
            if (got == 0)
                break;
            bytes.append(block, static_cast<std::size_t>(got));
        }
    }
    ::close(file);
    return failure;
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void tornakel_media_ended(int id)
{
    webbackend::WebMediaDevice::Ended(id);
}

// The bytes are copied before the first wait, while the program's memory is sure to hold them. The
// text of a failure is kept by the page until asked for, so that no allocation crosses from the
// page into the program.
EM_ASYNC_JS(int, tornakel_media_open, (int id, const char* fileName, const char* bytes, int size), {
    const failure = await TornakelMedia.open(id, UTF8ToString(fileName), HEAPU8.slice(bytes, bytes + size));
    TornakelMedia.lastFailure = failure;
    return failure === null ? -1 : lengthBytesUTF8(failure);
});

EM_JS(void, tornakel_media_failure, (char* text, int size), {
    stringToUTF8(TornakelMedia.lastFailure || "", text, size);
    TornakelMedia.lastFailure = null;
});

EM_JS(void, tornakel_media_attach, (), {
    TornakelMedia.onEnded(function(id) { Module["_tornakel_media_ended"](id); });
});

EM_JS(void, tornakel_media_play, (int id), { TornakelMedia.play(id); });

EM_JS(void, tornakel_media_close, (int id), { TornakelMedia.close(id); });

EM_JS(void, tornakel_media_forget, (int id), { TornakelMedia.forget(id); });

EM_JS(void, tornakel_media_warm_up, (), { TornakelMedia.warmUp(); });

} // extern "C"

namespace webbackend {

WebMediaDevice::WebMediaDevice() : id_(NextId())
{
    Devices()[id_] = this;
    tornakel_media_attach();
}

WebMediaDevice::~WebMediaDevice()
{
    Devices().erase(id_);
    tornakel_media_forget(id_);
}

backend::Failure WebMediaDevice::Open(const std::string& fileName)
{
    Close();
    std::string bytes;
    if (backend::Failure failure = ReadWhole(fileName, bytes))
        return failure;
    const int failureSize =
        tornakel_media_open(id_, fileName.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    if (failureSize < 0) {
        open_ = true;
        return std::nullopt;
    }
    std::string failure(static_cast<std::size_t>(failureSize), '\0');
    tornakel_media_failure(failure.data(), failureSize + 1);
    return failure;
}

backend::Failure WebMediaDevice::Play(std::function<void()> completed)
{
    if (!open_)
        return kNotOpenText;
    completed_ = std::move(completed);
    tornakel_media_play(id_);
    return std::nullopt;
}

void WebMediaDevice::Close()
{
    if (!open_)
        return;
    open_ = false;
    completed_ = nullptr;
    tornakel_media_close(id_);
}

void WebMediaDevice::Ended(int id)
{
    const auto found = Devices().find(id);
    if (found == Devices().end() || !found->second->completed_)
        return;
    auto completed = std::move(found->second->completed_);
    found->second->completed_ = nullptr;
    completed();
}

void WarmUpPageSound()
{
    tornakel_media_warm_up();
}

} // namespace webbackend
