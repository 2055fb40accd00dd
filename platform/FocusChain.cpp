#include "FocusChain.h"

#include <algorithm>

FocusChain::FocusChain(CanTakeFocus canTakeFocus) : canTakeFocus_(std::move(canTakeFocus)) {}

void FocusChain::SetOrder(std::vector<backend::ControlPeer*> order)
{
    order_ = std::move(order);
}

void FocusChain::FocusFirst() const
{
    for (backend::ControlPeer* peer : order_) {
        if (canTakeFocus_(*peer)) {
            peer->SetFocus();
            return;
        }
    }
}

void FocusChain::Leaving(backend::ControlPeer& peer, backend::Window& window)
{
    if (!peer.HasFocus())
        return;
    leftBy_ = &peer;
    window.KeepFocus();
}

backend::ControlPeer* FocusChain::Next(bool backwards) const
{
    const auto count = static_cast<std::ptrdiff_t>(order_.size());
    const auto focused = std::find_if(order_.begin(), order_.end(), [](auto* peer) { return peer->HasFocus(); });
    const backend::ControlPeer* from = focused != order_.end() ? *focused : leftBy_;
    std::ptrdiff_t here = std::find(order_.begin(), order_.end(), from) - order_.begin();
    if (here == count)
        here = backwards ? count : -1;
    for (std::ptrdiff_t step = 1; step <= count; ++step) {
        const std::ptrdiff_t at = ((here + (backwards ? -step : step)) % count + count) % count;
        backend::ControlPeer* next = order_[static_cast<std::size_t>(at)];
        if (canTakeFocus_(*next))
            return next;
    }
    return nullptr;
}
