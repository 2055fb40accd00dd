#include "Controls.h"
#include "BackendTypes.h"
#include "Published.h"

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() = default;

void TControl::SetPeer(std::unique_ptr<backend::ControlPeer> peer)
{
    peer_ = std::move(peer);
}

void TControl::RealizeWindowed(ControlContainer& form, backend::ControlParams params)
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
        if (!peer_)
            return;
        if (!Enabled && parent_)
            parent_->ControlLeaving(*this);
        peer_->SetEnabled(Enabled);
    });
    Visible.OnChange([this] {
        if (!peer_)
            return;
        if (!Visible && parent_)
            parent_->ControlLeaving(*this);
        peer_->SetVisible(Visible);
    });
    // An entry box has no caption to be known by: without a name of its own it is known by the
    // control's name.
    const bool entry = params.kind == backend::ControlKind::Edit;
    auto name = [this, entry] {
        if (peer_)
            peer_->SetAccessibleName(entry && AccessibleName.Get().empty() ? Name : AccessibleName.Get());
    };
    if (entry || !AccessibleName.Get().empty())
        name();
    AccessibleName.OnChange(name);
}

void TControl::PublishPlacement(Published& published)
{
    published.Add<TControl>("Left", [](TControl& c, const LayoutValue& v) { c.Left = v.Int(); })
        .Add<TControl>("Top", [](TControl& c, const LayoutValue& v) { c.Top = v.Int(); })
        .Add<TControl>("Width", [](TControl& c, const LayoutValue& v) { c.Width = v.Int(); })
        .Add<TControl>("Height", [](TControl& c, const LayoutValue& v) { c.Height = v.Int(); })
        .Add<TControl>("Visible", [](TControl& c, const LayoutValue& v) { c.Visible = v.Bool(); })
        .Add<TControl>("Enabled", [](TControl& c, const LayoutValue& v) { c.Enabled = v.Bool(); });
}

void TControl::PublishTabOrder(Published& published)
{
    published.Add<TControl>("TabOrder", [](TControl& c, const LayoutValue& v) { c.TabOrder = v.Int(); });
}

void TControl::PublishCaption(Published& published)
{
    published.Add<TControl>("Caption", [](TControl& c, const LayoutValue& v) { c.Caption = v.String(); });
}

void TControl::PublishColor(Published& published, bool own)
{
    published.Add<TControl>("Color", [](TControl& c, const LayoutValue& v) { c.Color = v.Color(); });
    if (!own)
        published.Add<TControl>("ParentColor", [](TControl& c, const LayoutValue& v) { c.ParentColor = v.Bool(); });
}

namespace {

// A control given a font of its own stops taking its form's.
TFont& OwnFont(TControl& control)
{
    if (control.ParentFont) {
        control.Font.Assign(control.Parent() ? control.Parent()->ContainerFont() : control.Font);
        control.ParentFont = false;
    }
    return control.Font;
}

template <typename Set>
void PublishFontProperty(Published& published, const std::string& name, bool own)
{
    if (own)
        published.Add<TControl>(name, [](TControl& c, const LayoutValue& v) { Set{}(c.Font, v); });
    else
        published.Add<TControl>(name, [](TControl& c, const LayoutValue& v) { Set{}(OwnFont(c), v); });
}

struct SetFontName {
    void operator()(TFont& font, const LayoutValue& v) const { font.Name = v.String(); }
};
struct SetFontHeight {
    void operator()(TFont& font, const LayoutValue& v) const { font.Height = v.Int(-1000, 1000); }
};
struct SetFontColor {
    void operator()(TFont& font, const LayoutValue& v) const { font.Color = v.Color(); }
};
struct SetFontCharset {
    void operator()(TFont& font, const LayoutValue& v) const
    {
        font.Charset = v.Enum<int>({{"DEFAULT_CHARSET", DEFAULT_CHARSET}, {"ANSI_CHARSET", ANSI_CHARSET}});
    }
};
struct SetFontStyle {
    void operator()(TFont& font, const LayoutValue& v) const { font.Style = v.Styles(); }
};

} // namespace

void TControl::PublishFont(Published& published, bool own)
{
    PublishFontProperty<SetFontName>(published, "Font.Name", own);
    PublishFontProperty<SetFontHeight>(published, "Font.Height", own);
    PublishFontProperty<SetFontColor>(published, "Font.Color", own);
    PublishFontProperty<SetFontCharset>(published, "Font.Charset", own);
    PublishFontProperty<SetFontStyle>(published, "Font.Style", own);
    if (!own)
        published.Add<TControl>("ParentFont", [](TControl& c, const LayoutValue& v) { c.ParentFont = v.Bool(); });
}

TColor TControl::EffectiveColor() const
{
    return ParentColor && parent_ ? parent_->ContainerColor() : Color.Get();
}

const TFont& TControl::EffectiveFont() const
{
    return ParentFont && parent_ ? parent_->ContainerFont() : Font;
}

void TGraphicControl::Realize(ControlContainer& form)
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
    parent_->AccessibleLookChanged(*this);
}

backend::AccessibleRole TGraphicControl::AccessibleRole() const
{
    return backend::AccessibleRole::Graphic;
}
