#pragma once

// The browser backend's own classes. The page's side of each (a block of the page for the window,
// a canvas, HTML controls, a <dialog>) is in page/library.js; the two sides know each other by
// number, so that a notice from the page for a window or control that is gone finds nothing.

#include "backend/Backend.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace webbackend {

// The CSS font the layout's font stands for: the same faces the Linux build takes, which the site
// brings as its own (SiteFaces.h).
std::string CssFont(const backend::Font& font);

// A line of the font's text in whole pixels: above its baseline, and in all. Taken from the
// metrics of the site's face the font is drawn in, each of the two rounded, so that every browser
// gives the same; empty for a face the site does not bring, whose line only the browser knows.
struct FontLine {
    int ascent = 0;
    int height = 0;
};
std::optional<FontLine> SiteLineOf(const backend::Font& font);
int Rgb(backend::Colour colour);

inline int Flag(bool set)
{
    return set ? 1 : 0;
}

// The number the page knows a new window or control by.
int NewPageId();

// The core's painting on a window's canvas, for as long as one paint lasts.
class WebCanvas : public backend::Canvas {
public:
    WebCanvas(int window, backend::Rect bounds);

    backend::Rect Bounds() const override;
    void FillRect(const backend::Rect& box, backend::Colour colour) override;
    void Shape(backend::ShapeKind kind, const backend::Rect& box, const backend::Pen& pen,
               const backend::Brush& brush) override;
    void Text(const backend::Rect& box, const std::string& text, const backend::Font& font,
              backend::Colour colour) override;

private:
    int window_;
    backend::Rect bounds_;
};

class WebControlPeer : public backend::ControlPeer {
public:
    WebControlPeer(int window, const backend::ControlParams& params);
    ~WebControlPeer() override;

    void SetBounds(const backend::Rect& box) override;
    void SetEnabled(bool enabled) override;
    void SetVisible(bool visible) override;
    void SetText(const std::string& text) override;
    std::string Text() const override;
    void Later(std::function<void()> task) override;
    void SetFocus() override;
    bool HasFocus() const override;
    void SetAccessibleName(const std::string& name) override;

    int Id() const { return id_; }
    // The focus as Tab gives it: an entry box's text selected, the control scrolled into view.
    void FocusForTab();
    // From the page.
    void Pressed();
    void TextDue();

private:
    int id_;
    std::function<void()> pressed_;
    backend::LaterTasks later_;
};

class WebWindow : public backend::Window {
public:
    WebWindow(const backend::WindowParams& params, backend::WindowEvents& events);
    ~WebWindow() override;

    void SetCaption(const std::string& caption) override;
    void SetExtent(const backend::Size& extent) override;
    void Invalidate(const backend::Rect& box) override;
    void InvalidateAll() override;
    void Show(bool first) override;
    void Hide() override;
    bool Showing() const override;
    backend::Size ClientSize() const override;
    bool HorzScrollBarVisible() const override;
    bool VertScrollBarVisible() const override;
    std::unique_ptr<backend::ControlPeer> NewControl(const backend::ControlParams& params) override;
    void SetTabOrder(const std::vector<backend::ControlPeer*>& order) override;
    void KeepFocus() override;
    void AccessibleNameChanged(backend::AccessiblePlace place) override;
    void AccessibleItemsChanged() override;

    // From the page.
    void Paint();
    void Tab(bool backwards);
    void DescribeDue();

    // The page's number for it, by which the tests find its block.
    int Id() const { return id_; }

private:
    void DescribeAccessible();


    int id_;
    backend::WindowEvents& events_;
    bool showing_ = false;
    bool describePending_ = false;
};

} // namespace webbackend
