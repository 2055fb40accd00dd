#pragma once

// The application that runs the program's forms.

#include "Controls.h"

#include <exception>
#include <functional>
#include <string>

class TForm;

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
    // Stops what every form's components do beside their window (a media player's sound), so
    // that every sound stops at once.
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
