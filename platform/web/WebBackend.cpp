// The browser's backend: the page's loop, its blocks, HTML controls and <dialog> for the windows
// and boxes, and Web Audio for the beep.
//
// It implements every class of backend/Backend.h through the page's functions that PageCalls.h
// declares (page/library.js, page/media-library.js): the toolkit here; the window in
// WebWindow.cpp, its canvas in WebCanvas.cpp, the entry boxes, buttons and memo in
// WebControls.cpp, what a screen reader finds on the canvas in WebAccessible.cpp, and the media
// devices in WebMedia.cpp. Where it differs from the two desktops:
// - it cannot know whether a screen reader runs, so it describes the painted items just after the
//   window's first frame, as an invisible layer of the page, and tells their new names in a live
//   region;
// - a box suspends the program's stack (Asyncify) while the page runs on, and so does a media
//   player's Open until the page's sound is ready or has failed;
// - the window closes only with the page, and the program's files are those the page fetches
//   into its working folder;
// - the MP3 plays through an audio element and the MIDI tune through a synthesiser in the page;
//   the display counts as 96 pixels per inch, and single-byte text is the core's to read.

#include "WebBackend_p.h"

#include "PageCalls.h"
#include "WebMedia.h"

#include <string>

namespace webbackend {

namespace {

class WebBackend : public backend::Backend {
public:
    bool Start(std::string&) override { return true; }

    // The page's window closes only with the page, after which nothing of the program runs.
    void Run() override { web_run(); }

    void Stop() override {}

    std::string ProgramPath() const override
    {
        std::string path(static_cast<std::size_t>(web_program_path_length()), '\0');
        path.push_back('\0');
        web_program_path(path.data(), static_cast<int>(path.size()));
        path.pop_back();
        return path;
    }

    std::unique_ptr<backend::Window> NewWindow(const backend::WindowParams& params,
                                               backend::WindowEvents& events) override
    {
        return std::make_unique<WebWindow>(params, events);
    }

    backend::Size MeasureText(const backend::Font& font, const std::string& text) const override
    {
        // No text is no width, and a line of the site's face is as high as its file says: the
        // form asks so for its text's height before any label is measured, which was the page's
        // first measuring and the dearest.
        const std::optional<FontLine> line = SiteLineOf(font);
        if (text.empty() && line)
            return {0, line->height};
        backend::Size size;
        web_measure(CssFont(font).c_str(), text.c_str(), &size.width, &size.height);
        // The width as the browser lays the text out; the height as the face's file gives it.
        if (line)
            size.height = line->height;
        return size;
    }

    void ShowMessage(backend::MessageKind kind, const std::string& caption, const std::string& text) override
    {
        web_show_message(kind == backend::MessageKind::Error ? 1 : 0, caption.c_str(), text.c_str());
    }

    void Beep() override { web_beep(); }

    std::unique_ptr<backend::MediaDevice> NewMediaDevice() override { return NewWebMediaDevice(); }

    void WarmUpMedia() override { WarmUpWebMedia(); }
};

} // namespace

} // namespace webbackend

backend::Backend& backend::Toolkit()
{
    return backend::NeverDestroyed<webbackend::WebBackend>();
}
