// The windowed controls as HTML controls of the window's block: an <input> for an entry box, a
// <button>, for a memo a block of editable plain text (page/library.js).

#include "WebBackend_p.h"

#include "PageCalls.h"

#include <emscripten/emscripten.h>

#include <map>
#include <utility>

namespace webbackend {

namespace {

// What the page's notices are for. A notice for a control that is gone finds nothing.
std::map<int, WebControlPeer*> controls;

} // namespace

WebControlPeer::WebControlPeer(int window, const backend::ControlParams& params)
    : id_(NewPageId()), pressed_(params.pressed)
{
    controls[id_] = this;
    const pagecode::ControlKind kind = params.kind == backend::ControlKind::Edit     ? pagecode::Edit
                                       : params.kind == backend::ControlKind::Button ? pagecode::Button
                                                                                      : pagecode::Memo;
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

void WebControlPeer::Later(std::function<void()> task)
{
    if (later_.Add(std::move(task)))
        web_control_later(id_);
}

void WebControlPeer::TextDue()
{
    later_.Run();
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
    web_control_accessible_name(id_, name.c_str());
}

void WebControlPeer::Pressed()
{
    if (pressed_)
        pressed_();
}

} // namespace webbackend

// The page's notices for a control, called from page/library.js.

extern "C" {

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
