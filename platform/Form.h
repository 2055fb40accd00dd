#pragma once

// A form: a window whose controls are read from a layout description.

#include "AccessibleGrid.h"
#include "Accessibility.h"
#include "Controls.h"
#include "FocusChain.h"
#include "FormBindings.h"

#include <memory>
#include <string>
#include <vector>

enum class THelpType { htContext, htKeyword };

namespace backend {
class Window;
}

class TForm : public TControl, public ControlContainer {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    Property<bool> AlphaBlend{false};
    Property<int> AlphaBlendValue{255};
    // Stored and never read: the game's layout sets them, and the layout reader, which refuses a
    // property its class does not have, needs them to exist. The same holds for a button's
    // Default and Cancel and a memo's WantReturns.
    Property<bool> TransparentColor{false};
    Property<TColor> TransparentColorValue{clBlack};
    Property<bool> KeyPreview{false};
    Property<THelpType> HelpType{THelpType::htContext};
    Property<bool> OldCreateOrder{false};
    Property<bool> AutoScroll{true};
    Property<int> PixelsPerInch{96};
    Property<int> TextHeight{13};
    TNotifyEvent OnCreate;

    // Reads the layout description, creates and binds every control, and last runs OnCreate.
    // A layout that does not fit the class raises ELayoutError; an exception from OnCreate is
    // shown in the error box and the form is finished all the same.
    void Create();
    // The same from a layout text, for forms built on the spot (and their tests).
    void CreateFromText(const std::string& text, const std::string& fileName);

    void Show();
    void Hide();
    bool Showing() const override;

    // Labels, shapes and windowed controls in the order the layout created them.
    const std::vector<TControl*>& Controls() const { return controls_; }
    TControl* FindControl(const std::string& name) const;

    // Makes graphic controls one table for assistive technology. A grid whose cells are not
    // graphic controls of this form, or whose size does not fit its cells, raises
    // std::invalid_argument.
    void AddAccessibleGrid(TAccessibleGrid grid);
    const std::vector<TAccessibleGrid>& AccessibleGrids() const { return grids_; }
    // A painted control's look changed: assistive technology that read it hears its new name,
    // once, when the name changed with it.
    void AccessibleLookChanged(const TControl& control) override;

    // The scroll range is the largest right and bottom edge of the visible controls.
    int HorzScrollRange() const;
    int VertScrollRange() const;
    int ClientWidth() const;
    bool HorzScrollBarVisible() const;
    bool VertScrollBarVisible() const;
    // The windowed control that has the keyboard focus, if any.
    TControl* FocusedControl() const;
    // The control is about to be disabled or hidden: if it has the focus, no control has it after
    // (see FocusChain::Leaving).
    void ControlLeaving(TControl& control) override;

    void Realize(ControlContainer& form) override;
    const Published& LayoutProperties() const override;
    // The form's window on the screen; none until the layout is read.
    backend::Window* Window() const override { return window_.get(); }
    TColor ContainerColor() const override { return Color; }
    const TFont& ContainerFont() const override { return Font; }

protected:
    virtual std::string LayoutName() const = 0;
    virtual FormBindings Bindings() = 0;

private:
    friend class TApplication;
    class Events;
    // After the layout is read: the steps below, in this order.
    void Finish();
    // True when the window font was scaled to the display's pixels per inch.
    bool ScaleForDisplay();
    void ScaleForTextHeight(bool fontScaled);
    // The form's window first, then its controls' peers on it.
    void RealizeWindow();
    void SetTabOrderAndExtent();
    void RunOnCreate();
    void Paint(backend::Canvas& canvas) const;
    AccessibleSurface Surface() const { return {controls_, grids_}; }
    std::vector<TControl*> controls_;
    std::vector<TAccessibleGrid> grids_;
    bool dying_ = false;  // the controls are going: nothing is described any more
    // What the application does as the window closes (for its main form: stop every sound).
    std::function<void()> windowClosing_;
    FocusChain focus_;
    AccessibleRecord accessible_;
    // Declared in this order so that the window, which calls back, goes first.
    std::unique_ptr<Events> events_;
    std::unique_ptr<backend::Window> window_;
};
