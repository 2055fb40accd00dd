#pragma once

// The keyboard focus among a window's controls, kept here for every backend alike: the tab
// order, the first focus, and where the focus is when the control that had it can take it no
// longer. A backend only reports Tab and moves its desktop's focus where it is told.

#include "backend/Backend.h"

#include <functional>
#include <vector>

class FocusChain {
public:
    // Whether a control can take the focus now (it is shown and enabled).
    using CanTakeFocus = std::function<bool(const backend::ControlPeer&)>;

    explicit FocusChain(CanTakeFocus canTakeFocus);

    // The controls in tab order.
    void SetOrder(std::vector<backend::ControlPeer*> order);

    // The first control in tab order that can take the focus gets it.
    void FocusFirst() const;

    // `peer` is about to be disabled or hidden. When it has the focus, the window keeps it for no
    // control rather than passing it on, as on the desktop the game was made for: keys then do
    // nothing, and the next Tab goes on from `peer`.
    void Leaving(backend::ControlPeer& peer, backend::Window& window);

    // Where Tab (Shift+Tab: `backwards`) takes the focus: the next control in tab order that can
    // take it, counted from the one that has the focus or, when none has it, from the one that
    // took it away; around the end to the start. Null when no control can take it.
    backend::ControlPeer* Next(bool backwards) const;

private:
    CanTakeFocus canTakeFocus_;
    std::vector<backend::ControlPeer*> order_;
    const backend::ControlPeer* leftBy_ = nullptr;
};
