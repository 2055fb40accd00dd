#pragma once

// The ancestors every control shares: ownership, placement, visibility, fonts and colours.

#include "Classes.h"
#include "Graphics.h"
#include "Property.h"

#include <memory>
#include <string>

class ControlContainer;
class Published;

namespace backend {
enum class AccessibleRole;
class Canvas;
class ControlPeer;
class Window;
struct ControlParams;
struct Font;
} // namespace backend

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    Property<int> Left{0}, Top{0}, Width{0}, Height{0};
    Property<bool> Visible{true};
    Property<bool> Enabled{true};
    Property<std::string> Caption;
    Property<TColor> Color{clBtnFace};
    Property<bool> ParentColor{false};
    TFont Font;
    Property<bool> ParentFont{true};
    Property<int> TabOrder{-1};
    // What assistive technology (a screen reader) calls the control where its caption does not
    // say what it is: an entry box, a shape. Shown nowhere on the screen.
    Property<std::string> AccessibleName;

    // The form that shows the control; set when the form creates it.
    ControlContainer* Parent() const { return parent_; }
    void SetParent(ControlContainer* form) { parent_ = form; }

    // Runs OnClick just as a press does; only buttons have one.
    TNotifyEvent OnClick;

    // The properties a layout description may set on this class of control.
    virtual const Published& LayoutProperties() const = 0;

    // The toolkit's side of the control: created once the whole layout is read.
    virtual void Realize(ControlContainer& form) = 0;
    // The windowed control's peer; none for graphic controls and before Realize.
    backend::ControlPeer* Peer() const { return peer_.get(); }
    // Called by the form just before its window shows.
    virtual void BeforeShow() {}
    // The colour the control shows, after ParentColor.
    TColor EffectiveColor() const;
    // The font the control shows, after ParentFont.
    const TFont& EffectiveFont() const;

protected:
    // What every control publishes (its place, its size, Visible and Enabled), and the groups of
    // the properties above that some classes publish as well.
    static void PublishPlacement(Published& published);
    static void PublishTabOrder(Published& published);
    static void PublishCaption(Published& published);
    // With ParentColor unless `own`: the colour is the control's own, never its form's.
    static void PublishColor(Published& published, bool own = false);
    // With ParentFont unless `own`; a font property set on a control that takes its form's font
    // gives it a font of its own, a copy of the form's, first.
    static void PublishFont(Published& published, bool own = false);

    void SetPeer(std::unique_ptr<backend::ControlPeer> peer);
    // Makes the windowed control's peer on its form's window from the control's current values,
    // and keeps the peer following later changes of place, size, enabled state and visibility.
    void RealizeWindowed(ControlContainer& form, backend::ControlParams params);
    ControlContainer* parent_ = nullptr;

private:
    std::unique_ptr<backend::ControlPeer> peer_;
};

// What a control asks of the form that shows it, which implements this: the control reaches its
// form through its own layer and knows nothing else of it.
class ControlContainer {
public:
    // The window the controls are on; none until the form's is made.
    virtual backend::Window* Window() const = 0;
    virtual bool Showing() const = 0;
    // What a control shows with ParentColor and ParentFont.
    virtual TColor ContainerColor() const = 0;
    virtual const TFont& ContainerFont() const = 0;
    // The control is about to be disabled or hidden, and may have the focus.
    virtual void ControlLeaving(TControl& control) = 0;
    // A painted control's look changed: assistive technology may have to hear of it.
    virtual void AccessibleLookChanged(const TControl& control) = 0;

protected:
    ~ControlContainer() = default;
};

// A control painted on its form's surface, in creation order, beneath every windowed control.
class TGraphicControl : public TControl {
public:
    using TControl::TControl;
    void Realize(ControlContainer& form) override;
    virtual void Paint(backend::Canvas& canvas) const = 0;
    // What assistive technology takes the painted control for: a graphic unless it is text.
    virtual backend::AccessibleRole AccessibleRole() const;
    // Asks the form to paint the control's box again.
    void Invalidate() const;
};
