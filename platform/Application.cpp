#include "Application.h"
#include "Dialogs.h"
#include "Form.h"
#include "backend/Backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
TApplication theApplication;
}

TApplication* Application = &theApplication;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication()
{
    DestroyForms();
}

void TApplication::Initialize()
{
    // Without a display, or with one that cannot be reached, the toolkit would abort with advice
    // to reinstall; one plain line, named after the program file as a command's messages are,
    // says what is really wrong.
    std::string failure;
    if (!backend::Toolkit().Start(failure)) {
        const std::string program = backend::Toolkit().ProgramPath();
        const std::string name = program.substr(program.find_last_of("/\\") + 1);
        std::fputs(((name.empty() ? "" : name + ": ") + failure + "\n").c_str(), stderr);
        std::exit(1);
    }
}

void TApplication::AbandonStart(const std::exception& error)
{
    ShowException(error.what());
    DestroyForms();
    backend::Toolkit().Stop();
    std::exit(1);
}

void TApplication::AdoptForm(TForm* form)
{
    if (mainForm_)
        return;
    mainForm_ = form;
    // Closing the main window ends the program: no sound of it may go on meanwhile.
    form->windowClosing_ = [this] { CloseMediaPlayers(); };
}

void TApplication::Run()
{
    if (mainForm_) {
        mainForm_->Show();
        // A media system can take a second to start on a busy machine: a window with media
        // players has it readied beside the shown window, so that neither start-up nor the first
        // sound waits. The backend does it without holding up the window or, once the window is
        // closed, the program's end.
        const auto& owned = mainForm_->Components();
        const bool media =
            std::any_of(owned.begin(), owned.end(), [](TComponent* component) { return component->PlaysMedia(); });
        if (media)
            backend::Toolkit().WarmUpMedia();
        backend::Toolkit().Run();
    }
    CloseMediaPlayers();
    DestroyForms();
    backend::Toolkit().Stop();
}

void TApplication::CloseMediaPlayers()
{
    for (TComponent* form : Components())
        for (TComponent* component : form->Components())
            component->StopWithWindow();
}

void TApplication::DestroyForms()
{
    while (!Components().empty())
        delete Components().back();
    mainForm_ = nullptr;
}

std::string TApplication::Title() const
{
    return ApplicationTitle();
}

void TApplication::Guard(const std::function<void()>& handler)
{
    RunGuarded(handler);
}

void TApplication::ShowException(const std::string& message)
{
    ShowExceptionBox(message);
}
