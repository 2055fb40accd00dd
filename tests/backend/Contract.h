#pragma once

// A window made straight through the backend's interface, with a stand-in for the core that
// paints a scripted list of shapes and texts, keeps the focus chain and the record of what
// assistive technology heard as the core does, and the means to look at the window as it stands
// on the desktop (Probe.h).

#include "Accessibility.h"
#include "FocusChain.h"
#include "Probe.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace contract {

using namespace std::chrono_literals;
using probe::Settle;

inline constexpr backend::Colour kBackground{0, 0, 128};
inline constexpr backend::Colour kBlack{0, 0, 0};
inline constexpr backend::Colour kWhite{255, 255, 255};
inline constexpr backend::Colour kRed{255, 0, 0};
inline constexpr backend::Colour kYellow{255, 255, 0};
inline constexpr backend::Colour kLime{0, 255, 0};

// One thing the stand-in paints, in the order of the list.
struct Painted {
    enum Kind { Rectangle, Ellipse, Text } kind = Rectangle;
    backend::Rect box;
    backend::Pen pen;
    backend::Brush brush;
    std::string text;
    backend::Font font;
    backend::Colour colour;
};

inline Painted Square(backend::Rect box, backend::Colour fill)
{
    return {Painted::Rectangle, box, {true, kBlack, 1}, {true, fill}, {}, {}, {}};
}

inline Painted Circle(backend::Rect box, backend::Colour fill)
{
    return {Painted::Ellipse, box, {true, kBlack, 1}, {true, fill}, {}, {}, {}};
}

inline Painted Words(backend::Rect box, std::string text, backend::Colour colour, int height = -24)
{
    return {Painted::Text, box, {}, {}, std::move(text), {"Arial", height, 1, true}, colour};
}

// What the core would be: it paints the background and the list, gives the first focus, and keeps
// the focus chain and the record of what assistive technology heard as the core does.
class ScriptedCore : public backend::WindowEvents {
public:
    // Whether a control can take the focus, as the core knows it from its own properties.
    std::map<const backend::ControlPeer*, bool> blocked;
    FocusChain focus{[this](const backend::ControlPeer& peer) { return !blocked[&peer]; }};
    std::vector<Painted> painted;
    int paints = 0;
    int firstShown = 0;
    std::function<void()> onFirstShown;

    void Paint(backend::Canvas& canvas) override
    {
        ++paints;
        canvas.FillRect(canvas.Bounds(), kBackground);
        for (const Painted& item : painted) {
            switch (item.kind) {
            case Painted::Rectangle: canvas.Rectangle(item.box, item.pen, item.brush); break;
            case Painted::Ellipse: canvas.Ellipse(item.box, item.pen, item.brush); break;
            case Painted::Text: canvas.Text(item.box, item.text, item.font, item.colour); break;
            }
        }
    }
    void FirstShown() override
    {
        ++firstShown;
        if (onFirstShown)
            onFirstShown();
    }
    backend::ControlPeer* TabPressed(bool backwards) override { return focus.Next(backwards); }

    // What assistive technology is told of the painted items, by their keys.
    std::vector<backend::AccessibleItem> accessible;
    std::map<const void*, std::string> names;
    std::map<const void*, backend::Rect> boxes;
    std::map<const void*, bool> hidden;
    int described = 0;  // how often the items were described
    backend::Window* window = nullptr;

    // An item's look changed, or the items did, as the core tells the window.
    void LookChanged(const void* key)
    {
        if (const auto place = record.Changed(key))
            window->AccessibleNameChanged(*place);
    }
    void ItemsChanged()
    {
        if (record.Forget())
            window->AccessibleItemsChanged();
    }

    const std::vector<backend::AccessibleItem>& AccessibleItems() override { return record.Items(); }
    std::string AccessibleName(const backend::AccessibleItem& item) override { return names[item.key]; }
    backend::Rect AccessibleBox(const backend::AccessibleItem& item) override { return boxes[item.key]; }
    bool AccessibleVisible(const backend::AccessibleItem& item) override { return !hidden[item.key]; }

private:
    AccessibleRecord record{[this] {
                                ++described;
                                return accessible;
                            },
                            [this](const backend::AccessibleItem& item) { return names[item.key]; }};
};

// A window of the given outer size made through the backend, with its stand-in core.
class WindowTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        core.focus.SetOrder({});
        peers.clear();
        window.reset();
        Settle(10ms);
    }

    void MakeWindow(backend::Size outer, backend::Size extent)
    {
        backend::WindowParams params;
        params.name = "Form1";
        params.caption = "Venster";
        params.frame = {40, 40, outer.width, outer.height};
        params.background = kBackground;
        window = backend::Toolkit().NewWindow(params, core);
        core.window = window.get();
        window->SetExtent(extent);
    }

    void ShowWindow()
    {
        window->Show();
        probe::Activate(*window);
        Settle();
    }

    backend::ControlPeer* AddControl(backend::ControlKind kind, const std::string& name, backend::Rect bounds,
                                     bool enabled = true, bool visible = true)
    {
        backend::ControlParams params;
        params.kind = kind;
        params.name = name;
        params.bounds = bounds;
        params.font = {"MS Sans Serif", -11};
        params.enabled = enabled;
        params.visible = visible;
        params.text = kind == backend::ControlKind::Button ? name : "";
        params.pressed = [this, name] { pressed.push_back(name); };
        peers.push_back(window->NewControl(params));
        names.push_back(name);
        core.blocked[peers.back().get()] = !enabled || !visible;
        return peers.back().get();
    }

    // The tab order, given to the window and to the core's focus chain alike.
    void SetTabOrder(const std::vector<std::string>& order)
    {
        std::vector<backend::ControlPeer*> peersInOrder;
        for (const std::string& name : order)
            peersInOrder.push_back(Peer(name));
        window->SetTabOrder(peersInOrder);
        core.focus.SetOrder(peersInOrder);
    }

    // Disabled or hidden as the core does it: the focus does not pass on from the control.
    void SetEnabled(const std::string& name, bool enabled)
    {
        if (!enabled)
            core.focus.Leaving(*Peer(name), *window);
        core.blocked[Peer(name)] = !enabled;
        Peer(name)->SetEnabled(enabled);
    }
    void SetVisible(const std::string& name, bool visible)
    {
        if (!visible)
            core.focus.Leaving(*Peer(name), *window);
        core.blocked[Peer(name)] = !visible;
        Peer(name)->SetVisible(visible);
    }

    backend::ControlPeer* Peer(const std::string& name) const
    {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return peers[i].get();
        return nullptr;
    }

    // The name of the control that has the desktop's focus, "(none)" when none has it.
    std::string Focused() const
    {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (probe::HasFocus(*peers[i]))
                return names[i];
        return "(none)";
    }

    ScriptedCore core;
    std::unique_ptr<backend::Window> window;
    std::vector<std::unique_ptr<backend::ControlPeer>> peers;
    std::vector<std::string> names;
    std::vector<std::string> pressed;
};

} // namespace contract
