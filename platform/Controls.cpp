#include "Controls.h"
#include "Forms.h"
#include "QtPeers.h"
#include "qt/QtAccessible.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner) : owner_(owner)
{
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    // Last created first, so a control never outlives what was made after it.
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        last->owner_ = nullptr;
        delete last;
    }
    if (owner_) {
        auto& siblings = owner_->components_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

ControlPeer::~ControlPeer()
{
    // The form's window may already have taken its children with it.
    delete widget.data();
}

FormPeer::~FormPeer() = default;

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() = default;

void TControl::SetPeer(std::unique_ptr<ControlPeer> peer)
{
    peer_ = std::move(peer);
}

TColor TControl::EffectiveColor() const
{
    return ParentColor && parent_ ? parent_->Color.Get() : Color.Get();
}

const TFont& TControl::EffectiveFont() const
{
    return ParentFont && parent_ ? parent_->Font : Font;
}

void TGraphicControl::Realize(TForm& form)
{
    parent_ = &form;
    auto repaint = [this] { Invalidate(); };
    for (Property<int>* edge : {&Left, &Top, &Width, &Height}) {
        // A move repaints both where the control was and where it is; the surface is small.
        edge->OnChange([this] {
            if (parent_ && parent_->Window() && parent_->Window()->window)
                parent_->Window()->window->surface()->update();
        });
    }
    Visible.OnChange(repaint);
    Caption.OnChange(repaint);
    Color.OnChange(repaint);
}

void TGraphicControl::Invalidate() const
{
    if (!parent_ || !parent_->Window() || !parent_->Window()->window)
        return;
    parent_->Window()->window->surface()->update(Left, Top, Width + 1, Height + 1);
    AccessibleLookChanged(*this);
}
