#include "Controls.h"
#include "BackendTypes.h"
#include "Forms.h"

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

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() = default;

void TControl::SetPeer(std::unique_ptr<backend::ControlPeer> peer)
{
    peer_ = std::move(peer);
}

void TControl::RealizeWindowed(TForm& form, backend::ControlParams params)
{
    parent_ = &form;
    params.name = Name;
    params.bounds = {Left, Top, Width, Height};
    params.font = ToFont(EffectiveFont());
    params.textColour = ToColour(EffectiveFont().Color);
    params.enabled = Enabled;
    params.visible = Visible;
    SetPeer(form.Window()->NewControl(params));
    auto place = [this] {
        if (peer_)
            peer_->SetBounds({Left, Top, Width, Height});
    };
    Left.OnChange(place);
    Top.OnChange(place);
    Width.OnChange(place);
    Height.OnChange(place);
    Enabled.OnChange([this] {
        if (peer_)
            peer_->SetEnabled(Enabled);
    });
    Visible.OnChange([this] {
        if (peer_)
            peer_->SetVisible(Visible);
    });
    auto name = [this] {
        if (peer_)
            peer_->SetAccessibleName(AccessibleName);
    };
    if (!AccessibleName.Get().empty())
        name();
    AccessibleName.OnChange(name);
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
            if (parent_ && parent_->Window())
                parent_->Window()->InvalidateAll();
        });
    }
    Visible.OnChange(repaint);
    Caption.OnChange(repaint);
    Color.OnChange(repaint);
}

void TGraphicControl::Invalidate() const
{
    if (!parent_ || !parent_->Window())
        return;
    parent_->Window()->Invalidate({Left, Top, Width + 1, Height + 1});
    parent_->Window()->AccessibleLookChanged(this);
}
