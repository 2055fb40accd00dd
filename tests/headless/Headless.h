#pragma once

// A backend with no screen and no sound, for the platform core's tests and the layout fuzzer:
// windows and controls are plain records of what the core asked for, so the core's rules run
// with no toolkit linked at all.

#include "backend/Backend.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace headless {

class Peer : public backend::ControlPeer {
public:
    explicit Peer(const backend::ControlParams& params) : params_(params) {}
    ~Peer() override;

    void SetBounds(const backend::Rect& box) override { params_.bounds = box; }
    void SetEnabled(bool enabled) override { params_.enabled = enabled; }
    void SetVisible(bool visible) override { params_.visible = visible; }
    void SetText(const std::string& text) override { params_.text = text; }
    std::string Text() const override { return params_.text; }
    void Later(std::function<void()> task) override { later_.push_back(std::move(task)); }
    // The event loop's turn: what was given to Later runs.
    void RunLater()
    {
        for (const std::function<void()>& task : std::exchange(later_, {}))
            task();
    }
    void SetFocus() override;
    bool HasFocus() const override;

    const backend::ControlParams& Params() const { return params_; }

private:
    backend::ControlParams params_;
    std::vector<std::function<void()>> later_;
};

class Window : public backend::Window {
public:
    Window(const backend::WindowParams& params, backend::WindowEvents& events) : params_(params), events_(events) {}
    ~Window() override;

    void SetCaption(const std::string& caption) override { params_.caption = caption; }
    void SetExtent(const backend::Size&) override {}
    void Invalidate(const backend::Rect&) override {}
    void InvalidateAll() override {}
    void Show(bool first) override;
    void Hide() override { showing_ = false; }
    bool Showing() const override { return showing_; }
    backend::Size ClientSize() const override
    {
        return {params_.frame.width - backend::DesignFrameWidth, params_.frame.height - backend::DesignFrameHeight};
    }
    bool HorzScrollBarVisible() const override { return false; }
    bool VertScrollBarVisible() const override { return false; }
    std::unique_ptr<backend::ControlPeer> NewControl(const backend::ControlParams& params) override;
    void SetTabOrder(const std::vector<backend::ControlPeer*>&) override {}
    void KeepFocus() override;
    void AccessibleNameChanged(backend::AccessiblePlace place) override { Announced.push_back(place); }
    void AccessibleItemsChanged() override { ++ItemsChanged; }

    // Tab or Shift+Tab pressed by the player: the focus goes where the core says.
    void PressTab(bool backwards);
    // Assistive technology reading the surface, as a backend asks for it.
    backend::WindowEvents& Events() const { return events_; }

    // What the core told assistive technology: the names to announce, and how often the items
    // changed.
    std::vector<backend::AccessiblePlace> Announced;
    int ItemsChanged = 0;

private:
    backend::WindowParams params_;
    backend::WindowEvents& events_;
    bool showing_ = false;
};

// The boxes the backend was asked to show, in order, as it was given them.
struct ShownBox {
    backend::MessageKind kind;
    std::string caption, text;
    friend bool operator==(const ShownBox&, const ShownBox&) = default;
};
std::vector<ShownBox>& ShownBoxes();

// The line height the headless backend gives the layout's default font (11 pixels): the 13 the
// game's layout was drawn for, so layouts are not scaled.
inline constexpr int LineHeight(int fontHeight)
{
    return (fontHeight < 0 ? -fontHeight : fontHeight) + 2;
}

} // namespace headless
