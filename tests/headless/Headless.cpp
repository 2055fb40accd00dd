#include "Headless.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace headless {

namespace {

const Peer* focused = nullptr;

// Opens any file that is there and sounds nothing; a missing one fails as a real device does.
// It plays whatever it is asked to, open or not, and never reports an end: the rules around
// that are the core's.
class SilentDevice : public backend::MediaDevice {
public:
    backend::Failure Open(const std::string& fileName) override
    {
        Close();
        std::error_code unknown;
        if (!std::filesystem::is_regular_file(fileName, unknown))
            return "Resource not found.";
        open_ = true;
        return std::nullopt;
    }
    backend::Failure Play(std::function<void()>) override { return std::nullopt; }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }

private:
    bool open_ = false;
};

class HeadlessBackend : public backend::Backend {
public:
    bool Start(std::string&) override { return true; }
    void Run() override {}
    void Stop() override {}
    // Where the system names the running program (Linux); elsewhere the program has no path, and
    // the application no title, which none of the core's rules here depend on.
    std::string ProgramPath() const override
    {
        std::error_code unknown;
        const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", unknown);
        return unknown ? std::string() : path.string();
    }
    std::unique_ptr<backend::Window> NewWindow(const backend::WindowParams& params,
                                               backend::WindowEvents& events) override
    {
        return std::make_unique<Window>(params, events);
    }
    backend::Size MeasureText(const backend::Font& font, const std::string& text) const override
    {
        // Seven pixels a character, counted in code points.
        int characters = 0;
        for (unsigned char byte : text)
            characters += (byte & 0xC0) != 0x80;
        return {7 * characters, LineHeight(font.height)};
    }
    void ShowMessage(backend::MessageKind kind, const std::string& caption, const std::string& text) override
    {
        std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
        ShownBoxes().push_back({kind, caption, text});
    }
    void Beep() override {}
    std::unique_ptr<backend::MediaDevice> NewMediaDevice() override { return std::make_unique<SilentDevice>(); }
    void WarmUpMedia() override {}
};

} // namespace

std::vector<ShownBox>& ShownBoxes()
{
    static std::vector<ShownBox> boxes;
    return boxes;
}

Peer::~Peer()
{
    if (focused == this)
        focused = nullptr;
}

void Peer::SetFocus()
{
    focused = this;
}

bool Peer::HasFocus() const
{
    return focused == this;
}

Window::~Window() = default;

void Window::Show(bool)
{
    showing_ = true;
}

void Window::KeepFocus()
{
    focused = nullptr;
}

void Window::PressTab(bool backwards)
{
    if (backend::ControlPeer* next = events_.TabPressed(backwards))
        next->SetFocus();
}

std::unique_ptr<backend::ControlPeer> Window::NewControl(const backend::ControlParams& params)
{
    return std::make_unique<Peer>(params);
}

} // namespace headless

backend::Backend& backend::Toolkit()
{
    static headless::HeadlessBackend toolkit;
    return toolkit;
}
