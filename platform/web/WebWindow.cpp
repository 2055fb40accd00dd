// The window as a block of the page: the canvas the core paints on, the HTML controls above it
// and the keyboard focus as the core rules it. What a screen reader finds there is in
// WebAccessible.cpp, the controls in WebControls.cpp.

#include "WebBackend_p.h"

#include "PageCalls.h"

#include <emscripten/emscripten.h>

#include <map>

namespace webbackend {

namespace {

// What the page's notices are for. A notice for a window that is gone finds nothing.
std::map<int, WebWindow*> windows;

} // namespace

int NewPageId()
{
    // Windows and controls are numbered alike, so that no number ever stands for two of them.
    static int lastId = 0;
    return ++lastId;
}

WebWindow::WebWindow(const backend::WindowParams& params, backend::WindowEvents& events)
    : id_(NewPageId()), events_(events)
{
    windows[id_] = this;
    // The page is the desktop, the block the window's inside: the layout's size without the frame
    // it was drawn with.
    const backend::Size inside = params.DrawnInside();
    web_window_new(id_, params.name.c_str(), params.caption.c_str(), inside.width, inside.height,
                   Rgb(params.background));
}

WebWindow::~WebWindow()
{
    windows.erase(id_);
    web_window_delete(id_);
}

void WebWindow::SetCaption(const std::string& caption)
{
    web_window_caption(id_, caption.c_str());
}

void WebWindow::SetExtent(const backend::Size& extent)
{
    web_window_extent(id_, extent.width, extent.height);
}

void WebWindow::Invalidate(const backend::Rect&)
{
    // The page paints the whole canvas at its next frame, however much of it was asked for.
    web_window_invalidate(id_);
}

void WebWindow::InvalidateAll()
{
    web_window_invalidate(id_);
}

void WebWindow::Show(bool first)
{
    showing_ = true;
    web_window_show(id_, 1);
    if (!first)
        return;
    // A page cannot tell whether a screen reader reads it, so the painted items are there for one
    // whether it asks or not: from just after the window's first frame, which they do not hold up.
    describePending_ = true;
    web_access_soon(id_);
}

void WebWindow::Hide()
{
    showing_ = false;
    web_window_show(id_, 0);
}

bool WebWindow::Showing() const
{
    // Only the program shows and hides its window; the core asks at every line a memo is given.
    return showing_;
}

backend::Size WebWindow::ClientSize() const
{
    return {web_window_measure(id_, pagecode::ClientWidth), web_window_measure(id_, pagecode::ClientHeight)};
}

bool WebWindow::HorzScrollBarVisible() const
{
    return web_window_measure(id_, pagecode::HorzScrollBar) != 0;
}

bool WebWindow::VertScrollBarVisible() const
{
    return web_window_measure(id_, pagecode::VertScrollBar) != 0;
}

std::unique_ptr<backend::ControlPeer> WebWindow::NewControl(const backend::ControlParams& params)
{
    return std::make_unique<WebControlPeer>(id_, params);
}

void WebWindow::SetTabOrder(const std::vector<backend::ControlPeer*>& order)
{
    std::vector<int> ids;
    for (backend::ControlPeer* peer : order)
        ids.push_back(static_cast<WebControlPeer*>(peer)->Id());
    web_window_tab_order(id_, ids.data(), static_cast<int>(ids.size()));
}

void WebWindow::KeepFocus()
{
    web_window_keep_focus(id_);
}

void WebWindow::Paint()
{
    const int width = web_window_measure(id_, pagecode::CanvasWidth);
    const int height = web_window_measure(id_, pagecode::CanvasHeight);
    WebCanvas canvas(id_, {0, 0, width, height});
    events_.Paint(canvas);
}

void WebWindow::Tab(bool backwards)
{
    if (backend::ControlPeer* peer = events_.TabPressed(backwards))
        static_cast<WebControlPeer*>(peer)->FocusForTab();
}

} // namespace webbackend

// The page's notices for a window, called from page/library.js.

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_paint(int window)
{
    if (const auto found = webbackend::windows.find(window); found != webbackend::windows.end())
        found->second->Paint();
}

EMSCRIPTEN_KEEPALIVE void web_describe(int window)
{
    if (const auto found = webbackend::windows.find(window); found != webbackend::windows.end())
        found->second->DescribeDue();
}

EMSCRIPTEN_KEEPALIVE void web_tab(int window, int backwards)
{
    if (const auto found = webbackend::windows.find(window); found != webbackend::windows.end())
        found->second->Tab(backwards != 0);
}
}
