// The media devices of the page. The page plays no sound yet: every file fails to open, with a
// text that says so, and the game goes on as it does when a file is not there.

#include "WebMedia.h"

namespace webbackend {

namespace {

class SilentDevice : public backend::MediaDevice {
public:
    backend::Failure Open(const std::string&) override { return "This page cannot play sound yet."; }
    backend::Failure Play(std::function<void()>) override { return "No file is open."; }
    void Close() override {}
    bool IsOpen() const override { return false; }
};

} // namespace

std::unique_ptr<backend::MediaDevice> NewWebMediaDevice()
{
    return std::make_unique<SilentDevice>();
}

void WarmUpWebMedia() {}

} // namespace webbackend
