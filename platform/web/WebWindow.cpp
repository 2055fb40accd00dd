// The window as a block of the page: the canvas the core paints on, the HTML controls above it,
// the keyboard focus as the core rules it, and the painted items a screen reader finds.

#include "WebBackend_p.h"

#include "PageCalls.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <map>

namespace webbackend {

namespace {

// What the page's notices are for. A notice for a window or control that is gone finds nothing.
std::map<int, WebWindow*> windows;
std::map<int, WebControlPeer*> controls;
int lastId = 0;

int Flag(bool set)
{
    return set ? 1 : 0;
}

class WebCanvas : public backend::Canvas {
public:
    WebCanvas(int window, backend::Rect bounds) : window_(window), bounds_(bounds) {}

    backend::Rect Bounds() const override { return bounds_; }

    void FillRect(const backend::Rect& box, backend::Colour colour) override
    {
        web_canvas_fill(window_, box.left, box.top, box.width, box.height, Rgb(colour));
    }

    void Rectangle(const backend::Rect& box, const backend::Pen& pen, const backend::Brush& brush) override
    {
        Shape(false, box, pen, brush);
    }

    void Ellipse(const backend::Rect& box, const backend::Pen& pen, const backend::Brush& brush) override
    {
        Shape(true, box, pen, brush);
    }

    void Text(const backend::Rect& box, const std::string& text, const backend::Font& font,
              backend::Colour colour) override
    {
        web_canvas_text(window_, box.left, box.top, box.width, box.height, text.c_str(), CssFont(font).c_str(),
                        Rgb(colour));
    }

private:
    void Shape(bool round, const backend::Rect& box, const backend::Pen& pen, const backend::Brush& brush)
    {
        web_canvas_shape(window_, round ? 1 : 0, box.left, box.top, box.width, box.height, Flag(pen.visible),
                         Rgb(pen.colour), pen.width, Flag(brush.visible), Rgb(brush.colour));
    }

    int window_;
    backend::Rect bounds_;
};

} // namespace

std::string CssFont(const backend::Font& font)
{
    // As on Linux: the condensed sans face at the layout's pixel size stands in for the dialog
    // face, the heaviest sans face for the display face.
    const bool display = font.name == "Arial Black";
    std::string family;
    if (font.name == "MS Sans Serif")
        family = "\"DejaVu Sans Condensed\", \"DejaVu Sans\"";
    else if (display)
        family = "\"DejaVu Sans\"";
    else {
        // A quoted family name: a quote or backslash in it must not end it.
        family = "\"";
        for (const char c : font.name) {
            if (c == '"' || c == '\\')
                family += '\\';
            family += c;
        }
        family += "\"";
    }
    const int height = font.height < 0 ? -font.height : (font.height > 0 ? font.height : 11);
    std::string css;
    if (font.italic)
        css += "italic ";
    css += display ? "900 " : font.bold ? "bold " : "";
    return css + std::to_string(height) + "px " + family + ", sans-serif";
}

int Rgb(backend::Colour colour)
{
    return (colour.red << 16) | (colour.green << 8) | colour.blue;
}

// ---- the window ----

WebWindow::WebWindow(const backend::WindowParams& params, backend::WindowEvents& events)
    : id_(++lastId), events_(events)
{
    windows[id_] = this;
    // The page is the desktop, the block the window's inside: the layout's size without the frame
    // it was drawn with.
    web_window_new(id_, params.name.c_str(), params.caption.c_str(),
                   std::max(params.frame.width - backend::DesignFrameWidth, 1),
                   std::max(params.frame.height - backend::DesignFrameHeight, 1), Rgb(params.background));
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

void WebWindow::Show()
{
    web_window_show(id_, 1);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    events_.FirstShown();
    // A page cannot tell whether a screen reader reads it: the painted items are there for one
    // from the start.
    DescribeAccessible();
}

void WebWindow::Hide()
{
    web_window_show(id_, 0);
}

bool WebWindow::Showing() const
{
    return web_window_showing(id_) != 0;
}

backend::Size WebWindow::ClientSize() const
{
    return {web_window_measure(id_, 0), web_window_measure(id_, 1)};
}

bool WebWindow::HorzScrollBarVisible() const
{
    return web_window_measure(id_, 2) != 0;
}

bool WebWindow::VertScrollBarVisible() const
{
    return web_window_measure(id_, 3) != 0;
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

void WebWindow::AccessibleNameChanged(backend::AccessiblePlace place)
{
    const std::vector<backend::AccessibleItem>& items = events_.AccessibleItems();
    if (place.item < 0 || place.item >= static_cast<int>(items.size()))
        return;
    const backend::AccessibleItem& item = items[static_cast<std::size_t>(place.item)];
    const bool inTable = place.cell >= 0 && place.cell < static_cast<int>(item.cells.size());
    const std::string name =
        events_.AccessibleName(inTable ? item.cells[static_cast<std::size_t>(place.cell)] : item);
    web_access_rename(id_, place.item, inTable ? place.cell : -1, name.c_str());
}

void WebWindow::AccessibleItemsChanged()
{
    DescribeAccessible();
}

void WebWindow::Paint()
{
    const int width = web_window_measure(id_, 4);
    const int height = web_window_measure(id_, 5);
    WebCanvas canvas(id_, {0, 0, width, height});
    events_.Paint(canvas);
}

void WebWindow::Tab(bool backwards)
{
    if (backend::ControlPeer* peer = events_.TabPressed(backwards))
        static_cast<WebControlPeer*>(peer)->FocusForTab();
}

void WebWindow::DescribeAccessible()
{
    web_access_clear(id_);
    if (!shownOnce_)
        return;
    for (const backend::AccessibleItem& item : events_.AccessibleItems()) {
        const backend::Rect box = events_.AccessibleBox(item);
        const int role = item.role == backend::AccessibleRole::Label     ? 0
                         : item.role == backend::AccessibleRole::Graphic ? 1
                                                                          : 2;
        web_access_item(id_, role, events_.AccessibleName(item).c_str(), box.left, box.top, box.width, box.height,
                        Flag(events_.AccessibleVisible(item)), item.rows, item.columns);
        for (const backend::AccessibleItem& cell : item.cells) {
            const backend::Rect place = events_.AccessibleBox(cell);
            web_access_cell(id_, cell.row, cell.column, events_.AccessibleName(cell).c_str(), place.left, place.top,
                            place.width, place.height, Flag(events_.AccessibleVisible(cell)));
        }
    }
}

// ---- the windowed controls ----

WebControlPeer::WebControlPeer(int window, const backend::ControlParams& params)
    : id_(++lastId), kind_(params.kind), name_(params.name), pressed_(params.pressed)
{
    controls[id_] = this;
    const int kind = params.kind == backend::ControlKind::Edit ? 0 : params.kind == backend::ControlKind::Button ? 1 : 2;
    web_control_new(window, id_, kind, params.name.c_str(), params.bounds.left, params.bounds.top, params.bounds.width,
                    params.bounds.height, CssFont(params.font).c_str(), Rgb(params.textColour),
                    Flag(params.enabled), Flag(params.visible), Flag(params.readOnly),
                    Flag(params.wordWrap), Flag(params.horizontalScrollBar),
                    Flag(params.verticalScrollBar));
    SetText(params.text);
}

WebControlPeer::~WebControlPeer()
{
    controls.erase(id_);
    web_control_delete(id_);
}

void WebControlPeer::SetBounds(const backend::Rect& box)
{
    web_control_bounds(id_, box.left, box.top, box.width, box.height);
}

void WebControlPeer::SetEnabled(bool enabled)
{
    web_control_enabled(id_, Flag(enabled));
}

void WebControlPeer::SetVisible(bool visible)
{
    web_control_visible(id_, Flag(visible));
}

void WebControlPeer::SetText(const std::string& text)
{
    web_control_set_text(id_, text.c_str());
}

std::string WebControlPeer::Text() const
{
    std::string text(static_cast<std::size_t>(web_control_text_length(id_)), '\0');
    // The page writes the text and its end: room for both.
    text.push_back('\0');
    web_control_text(id_, text.data(), static_cast<int>(text.size()));
    text.pop_back();
    return text;
}

void WebControlPeer::SetTextLater(std::function<std::string()> text)
{
    later_ = std::move(text);
    if (pending_)
        return;
    pending_ = true;
    web_control_later(id_);
}

void WebControlPeer::TextDue()
{
    pending_ = false;
    if (later_)
        SetText(later_());
}

void WebControlPeer::SetFocus()
{
    web_control_focus(id_, 0);
}

void WebControlPeer::FocusForTab()
{
    web_control_focus(id_, 1);
}

bool WebControlPeer::HasFocus() const
{
    return web_control_has_focus(id_) != 0;
}

void WebControlPeer::SetAccessibleName(const std::string& name)
{
    // An entry box has no caption to be known by; without a name of its own it keeps the
    // control's name.
    const std::string& shown = name.empty() && kind_ == backend::ControlKind::Edit ? name_ : name;
    web_control_accessible_name(id_, shown.c_str());
}

void WebControlPeer::Pressed()
{
    if (pressed_)
        pressed_();
}

} // namespace webbackend

// ---- the page's notices, called from page/library.js ----

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_paint(int window)
{
    if (const auto found = webbackend::windows.find(window); found != webbackend::windows.end())
        found->second->Paint();
}

EMSCRIPTEN_KEEPALIVE void web_tab(int window, int backwards)
{
    if (const auto found = webbackend::windows.find(window); found != webbackend::windows.end())
        found->second->Tab(backwards != 0);
}

EMSCRIPTEN_KEEPALIVE void web_pressed(int control)
{
    if (const auto found = webbackend::controls.find(control); found != webbackend::controls.end())
        found->second->Pressed();
}

EMSCRIPTEN_KEEPALIVE void web_text_due(int control)
{
    if (const auto found = webbackend::controls.find(control); found != webbackend::controls.end())
        found->second->TextDue();
}
}
