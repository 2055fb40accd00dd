/*
 * Gives labels, entry boxes, buttons and memos their layout properties and connects them to the
 * toolkit. A layout first sets properties through the table LayoutProperties returns; Realize then
 * copies the stored values into a peer, or for a label fits its size so that Paint can draw it.
 * Realize also hooks up later changes: label, button and memo listen for them, while the entry box
 * hands its text over to the peer altogether. Memo lines take a longer path, gathered under two
 * pending flags and delivered by BeforeShow or by a call queued on the event loop.
 */
#include "StdCtrls.h"
#include "BackendTypes.h"
#include "Dialogs.h"
#include "Published.h"
#include "TextDecoding.h"

#include <utility>

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner)
{
    ParentColor = true;
}

const Published& TLabel::LayoutProperties() const
{
    // Built on the first call and shared by every label; the setters hold no label of their own
    // and act on the one passed in.
    static const Published published = [] {
        Published p;
        PublishPlacement(p);
        PublishCaption(p);
        PublishColor(p);
        PublishFont(p);
        p.Add<TLabel>("AutoSize", [](TLabel& l, const LayoutValue& v) { l.AutoSize = v.Bool(); })
            .Add<TLabel>("Transparent", [](TLabel& l, const LayoutValue& v) { l.Transparent = v.Bool(); });
        return p;
    }();
    return published;
}

void TLabel::Realize(ControlContainer& form)
{
    TGraphicControl::Realize(form);
    AdjustSize();
    // Resizes before repainting, so the new caption is drawn in a box that fits it. A form without
    // a window yet has nothing to repaint, but the size is still kept right.
    Caption.OnChange([this] {
        AdjustSize();
        if (parent_ && parent_->Window()) {
            parent_->Window()->InvalidateAll();
            parent_->AccessibleLookChanged(*this);
        }
    });
}

backend::AccessibleRole TLabel::AccessibleRole() const
{
    return backend::AccessibleRole::Label;
}

void TLabel::AdjustSize()
{
    if (!AutoSize)
        return;
    // Measures the same decoded text in the same font that Paint draws; if the two differed, the
    // box would no longer fit the words.
    const backend::Size size = backend::Toolkit().MeasureText(ToFont(EffectiveFont()), DisplayText(Caption));
    Width = size.width;
    Height = size.height;
}

void TLabel::Paint(backend::Canvas& canvas) const
{
    const backend::Rect box{Left, Top, Width, Height};
    // The background has to go first, as it would cover the text.
    if (!Transparent)
        canvas.FillRect(box, ToColour(EffectiveColor()));
    const TFont& font = EffectiveFont();
    canvas.Text(box, DisplayText(Caption), ToFont(font), ToColour(font.Color));
}

TEdit::TEdit(TComponent* owner) : TControl(owner)
{
    Color = clWindow;
}

const Published& TEdit::LayoutProperties() const
{
    static const Published published = [] {
        Published p;
        PublishPlacement(p);
        PublishTabOrder(p);
        PublishColor(p);
        PublishFont(p);
        p.Add<TEdit>("Text", [](TEdit& e, const LayoutValue& v) { e.Text = v.String(); });
        return p;
    }();
    return published;
}

void TEdit::Realize(ControlContainer& form)
{
    backend::ControlParams params;
    params.kind = backend::ControlKind::Edit;
    params.text = Text;
    RealizeWindowed(form, std::move(params));
    backend::ControlPeer* peer = Peer();
    // From here on Text is read from and written to the peer, so what the player types is seen at
    // once. Delegate first writes the stored value to it. Both functions hold the bare peer
    // pointer, so Text may be used only while that peer lives.
    Text.Delegate([peer] { return peer->Text(); }, [peer](const std::string& text) { peer->SetText(text); });
}

TButton::TButton(TComponent* owner) : TControl(owner) {}

void TButton::Click()
{
    if (OnClick)
        OnClick(this);
}

const Published& TButton::LayoutProperties() const
{
    static const Published published = [] {
        Published p;
        PublishPlacement(p);
        PublishTabOrder(p);
        PublishCaption(p);
        PublishFont(p);
        p.Add<TButton>("OnClick", [](TButton& b, const LayoutValue& v) { b.OnClick = v.Handler(); })
            .Add<TButton>("Default", [](TButton& b, const LayoutValue& v) { b.Default = v.Bool(); })
            .Add<TButton>("Cancel", [](TButton& b, const LayoutValue& v) { b.Cancel = v.Bool(); });
        return p;
    }();
    return published;
}

void TButton::Realize(ControlContainer& form)
{
    backend::ControlParams params;
    params.kind = backend::ControlKind::Button;
    params.text = Caption;
    // A press takes the same path as a call to Click from code, except that it runs inside
    // RunGuarded.
    params.pressed = [this] { RunGuarded([this] { Click(); }); };
    RealizeWindowed(form, std::move(params));
    Caption.OnChange([this] {
        if (Peer())
            Peer()->SetText(Caption);
    });
}

void TStrings::Add(const std::string& line)
{
    lines_.push_back(line);
    Changed();
}

void TStrings::Clear()
{
    lines_.clear();
    Changed();
}

void TStrings::Changed() const
{
    for (const auto& changed : changed_)
        changed();
}

TMemo::TMemo(TComponent* owner) : TControl(owner)
{
    Color = clWindow;
}

const Published& TMemo::LayoutProperties() const
{
    static const Published published = [] {
        Published p;
        PublishPlacement(p);
        PublishTabOrder(p);
        PublishColor(p);
        PublishFont(p);
        p.Add<TMemo>("WordWrap", [](TMemo& m, const LayoutValue& v) { m.WordWrap = v.Bool(); })
            .Add<TMemo>("WantReturns", [](TMemo& m, const LayoutValue& v) { m.WantReturns = v.Bool(); })
            .Add<TMemo>("ReadOnly", [](TMemo& m, const LayoutValue& v) { m.ReadOnly = v.Bool(); })
            .Add<TMemo>("ScrollBars", [](TMemo& m, const LayoutValue& v) {
                m.ScrollBars = v.Enum<TScrollStyle>({{"ssNone", TScrollStyle::ssNone},
                                                     {"ssHorizontal", TScrollStyle::ssHorizontal},
                                                     {"ssVertical", TScrollStyle::ssVertical},
                                                     {"ssBoth", TScrollStyle::ssBoth}});
            });
        return p;
    }();
    return published;
}

std::string TMemo::ShownText() const
{
    return DisplayLines(Lines.Lines());
}

void TMemo::Realize(ControlContainer& form)
{
    backend::ControlParams params;
    params.kind = backend::ControlKind::Memo;
    params.text = ShownText();
    params.readOnly = ReadOnly;
    params.wordWrap = WordWrap;
    const TScrollStyle bars = ScrollBars;
    // ssBoth turns on both bars, ssNone neither.
    params.horizontalScrollBar = bars == TScrollStyle::ssHorizontal || bars == TScrollStyle::ssBoth;
    params.verticalScrollBar = bars == TScrollStyle::ssVertical || bars == TScrollStyle::ssBoth;
    RealizeWindowed(form, std::move(params));
    // A file of many lines arrives one Add at a time; the memo takes them all at once. Lines
    // added while the window is not shown (a file read while the form is made) go in just before
    // it shows, so that it never shows an empty memo and is never busy filling it once shown; on
    // a shown window, on the next turn of the event loop: however many lines come before it
    // turns, the text is made once, then, and a text given meanwhile (BeforeShow) wins.
    Lines.OnChange([this, &form] {
        if (!Peer())
            return;
        if (!form.Showing())
            textPending_ = true;
        else if (!std::exchange(laterPending_, true))
            Peer()->Later([this] {
                // A flag already cleared means BeforeShow has given the text since, so the queued
                // call does nothing.
                if (std::exchange(laterPending_, false))
                    Peer()->SetText(ShownText());
            });
    });
}

void TMemo::BeforeShow()
{
    // ShownText reads the lines as they are now, which covers those a queued call was to bring;
    // clearing laterPending_ spares the peer a second filling.
    if (textPending_ && Peer()) {
        Peer()->SetText(ShownText());
        laterPending_ = false;
    }
    textPending_ = false;
}
