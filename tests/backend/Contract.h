#pragma once

// A window made straight through the backend's interface, with a stand-in for the core that
// paints a scripted list of shapes and texts, keeps the focus chain and the record of what
// assistive technology heard as the core does, and the means to look at the window as it stands
// on the desktop (Probe.h).

#include "Probe.h"
#include "ScriptedCore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace contract {

using namespace std::chrono_literals;
using probe::Settle;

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

    // As the core shows it: the first showing said so.
    void ShowWindow()
    {
        window->Show(!std::exchange(shownBefore, true));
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
        params.font = CoreFont("MS Sans Serif", -11);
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
    bool shownBefore = false;
    std::vector<std::unique_ptr<backend::ControlPeer>> peers;
    std::vector<std::string> names;
    std::vector<std::string> pressed;
};

} // namespace contract
