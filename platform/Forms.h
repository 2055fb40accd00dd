#pragma once

// Forms read from a layout description, and the application that runs them.

#include "Accessibility.h"
#include "Controls.h"
#include "FocusChain.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

// How a form class meets its layout description: each control the layout creates is stored in
// the field of the same name, and each event names a handler of the class.
struct FieldBinding {
    std::string name;
    std::function<bool(TComponent*)> assign;  // false when the control is of another class
    std::function<bool()> assigned;
};

struct HandlerBinding {
    std::string name;
    TNotifyEvent handler;
};

struct FormBindings {
    std::vector<FieldBinding> fields;
    std::vector<HandlerBinding> handlers;
};

template <typename T>
FieldBinding Field(std::string name, T*& field)
{
    return {std::move(name),
            [&field](TComponent* component) {
                field = dynamic_cast<T*>(component);
                return field != nullptr;
            },
            [&field] { return field != nullptr; }};
}

template <typename Form>
HandlerBinding Handler(std::string name, Form* form, void (Form::*method)(TObject*))
{
    return {std::move(name), [form, method](TObject* sender) { (form->*method)(sender); }};
}

enum class THelpType { htContext, htKeyword };

// Graphic controls that assistive technology presents as one table, which a screen reader walks
// by row and by column. The table stands among the form's painted controls where its first cell
// was created.
struct TAccessibleGrid {
    std::string Name;
    int Rows = 0;
    int Columns = 0;
    std::vector<TGraphicControl*> Cells;  // row by row: Cells[(row - 1) * Columns + column - 1]
    // A cell's name, rows and columns counted from 1. Asked only while assistive technology runs,
    // and again after every change of the cell's look, so the name may say what the cell shows.
    std::function<std::string(int row, int column)> CellName;
};

namespace backend {
class Window;
}

class TForm : public TControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    Property<bool> AlphaBlend{false};
    Property<int> AlphaBlendValue{255};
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
    bool Showing() const;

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
    void AccessibleLookChanged(const TControl& control);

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
    void ControlLeaving(TControl& control);

    void Realize(TForm& form) override;
    const Published& LayoutProperties() const override;
    // The form's window on the screen; none until the layout is read.
    backend::Window* Window() const { return window_.get(); }

protected:
    virtual std::string LayoutName() const = 0;
    virtual FormBindings Bindings() = 0;

private:
    class Events;
    void Finish();
    void Paint(backend::Canvas& canvas) const;
    std::vector<TControl*> controls_;
    std::vector<TAccessibleGrid> grids_;
    bool dying_ = false;  // the controls are going: nothing is described any more
    FocusChain focus_;
    AccessibleRecord accessible_;
    // Declared in this order so that the window, which calls back, goes first.
    std::unique_ptr<Events> events_;
    std::unique_ptr<backend::Window> window_;
};

// The layout description does not fit the form class, or cannot be read.
class ELayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;
    const char* ClassName() const override { return "TApplication"; }

    // Starts the toolkit, unless a test has already started it. Without a display to show the
    // window on, says so in one line and ends the program.
    void Initialize();

    // Makes the form, sets the caller's reference to it before its construction runs, and builds
    // it; the first form made is the main window. A form that cannot be built (its layout does not
    // fit it) ends the program: see AbandonStart.
    template <typename T>
    void CreateForm(T*& reference)
    {
        auto* form = new T(this);
        reference = form;
        AdoptForm(form);
        try {
            form->Create();
        } catch (const std::exception& error) {
            AbandonStart(error);
        }
    }

    // Shows the main window and handles events until it is closed; then the forms are destroyed.
    void Run();

    // The program file's name without folder and extension, first letter kept, the rest lower.
    std::string Title() const;
    TForm* MainForm() const { return mainForm_; }

    // Runs an event handler inside the application's exception handler: an exception is shown
    // in the error box and the caller goes on.
    void Guard(const std::function<void()>& handler);
    void ShowException(const std::string& message);

    // Destroys every form now (and so closes their media players).
    void DestroyForms();
    // Closes the media players of every form, so that every sound stops at once.
    void CloseMediaPlayers();

private:
    void AdoptForm(TForm* form);
    // The failure is shown as every unforeseen one is, in the error box; then the program ends
    // with exit status 1, since a window it cannot build leaves it nothing to run.
    [[noreturn]] void AbandonStart(const std::exception& error);
    TForm* mainForm_ = nullptr;
};

// The one application object of the program.
extern TApplication* Application;
