#pragma once

// The ancestors every control shares: ownership, placement, visibility, fonts and colours.

#include "Graphics.h"
#include "Property.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

// Every event handler takes the object that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TForm;
class Published;

namespace backend {
class Canvas;
class ControlPeer;
struct ControlParams;
struct Font;
} // namespace backend

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;  // destroys what it owns, last created first
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    virtual const char* ClassName() const = 0;
    const std::vector<TComponent*>& Components() const { return components_; }

    std::string Name;

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};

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
    TForm* Parent() const { return parent_; }
    void SetParent(TForm* form) { parent_ = form; }

    // Runs OnClick just as a press does; only buttons have one.
    TNotifyEvent OnClick;

    // The properties a layout description may set on this class of control.
    virtual const Published& LayoutProperties() const = 0;

    // The toolkit's side of the control: created once the whole layout is read.
    virtual void Realize(TForm& form) = 0;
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
    void RealizeWindowed(TForm& form, backend::ControlParams params);
    TForm* parent_ = nullptr;

private:
    friend class TForm;
    std::unique_ptr<backend::ControlPeer> peer_;
};

// A control painted on its form's surface, in creation order, beneath every windowed control.
class TGraphicControl : public TControl {
public:
    using TControl::TControl;
    void Realize(TForm& form) override;
    virtual void Paint(backend::Canvas& canvas) const = 0;
    // Asks the form to paint the control's box again.
    void Invalidate() const;
};
