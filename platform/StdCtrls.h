#pragma once

// Labels, entry boxes, buttons and the multi-line text box.

#include "Controls.h"
#include "Published.h"

#include <string>
#include <vector>

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);
    const char* ClassName() const override { return "TLabel"; }
    Property<bool> AutoSize{true};
    Property<bool> Transparent{false};
    const Published& LayoutProperties() const override;
    void Realize(ControlContainer& form) override;
    void Paint(backend::Canvas& canvas) const override;
    backend::AccessibleRole AccessibleRole() const override;
    // Fits Width and Height to the caption in the label's font.
    void AdjustSize();
};

// A single-line entry box. Its Text lives in the widget the player types into.
class TEdit : public TControl {
public:
    explicit TEdit(TComponent* owner);
    const char* ClassName() const override { return "TEdit"; }
    Property<std::string> Text;
    void Clear() { Text = ""; }
    const Published& LayoutProperties() const override;
    void Realize(ControlContainer& form) override;
};

class TButton : public TControl {
public:
    explicit TButton(TComponent* owner);
    const char* ClassName() const override { return "TButton"; }
    // Stored and never read, as the form's TransparentColor and the rest (see TForm).
    Property<bool> Default{false};
    Property<bool> Cancel{false};
    // Runs OnClick, as a press does, inside the caller's handler.
    void Click();
    const Published& LayoutProperties() const override;
    void Realize(ControlContainer& form) override;
};

// The lines of a text box, as the bytes they were read as.
class TStrings {
public:
    void Add(const std::string& line);
    void Clear();
    int Count() const { return static_cast<int>(lines_.size()); }
    const std::string& operator[](int index) const { return lines_.at(static_cast<std::size_t>(index)); }
    const std::vector<std::string>& Lines() const { return lines_; }
    // Adds a listener, called after every change, after those added before it.
    void OnChange(std::function<void()> changed) { changed_.push_back(std::move(changed)); }

private:
    void Changed() const;
    std::vector<std::string> lines_;
    std::vector<std::function<void()>> changed_;
};

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TControl {
public:
    explicit TMemo(TComponent* owner);
    const char* ClassName() const override { return "TMemo"; }
    TStrings Lines;
    Property<bool> WordWrap{true};
    Property<bool> WantReturns{true};  // stored and never read (see TForm's TransparentColor)
    Property<bool> ReadOnly{false};
    Property<TScrollStyle> ScrollBars{TScrollStyle::ssNone};
    const Published& LayoutProperties() const override;
    void Realize(ControlContainer& form) override;
    void BeforeShow() override;

private:
    // The lines as the player sees them, one under the other.
    std::string ShownText() const;
    // Lines changed while the window was not shown, not yet given to the peer.
    bool textPending_ = false;
    // Lines changed on the shown window, to be given on the loop's next turn.
    bool laterPending_ = false;
};

// The layout reader makes these by their names (see LayoutClass).
inline const LayoutClass<TLabel> LabelLayoutClass{"TLabel"};
inline const LayoutClass<TEdit> EditLayoutClass{"TEdit"};
inline const LayoutClass<TButton> ButtonLayoutClass{"TButton"};
inline const LayoutClass<TMemo> MemoLayoutClass{"TMemo"};
