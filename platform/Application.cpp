#include "Dialogs.h"
#include "Forms.h"
#include "SysUtils.h"
#include "backend/Backend.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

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
    // to reinstall; one plain line says what is really wrong.
    std::string failure;
    if (!backend::Toolkit().Start(failure)) {
        std::fputs(("tornakel: " + failure + "\n").c_str(), stderr);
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
    if (!mainForm_)
        mainForm_ = form;
}

void TApplication::Run()
{
    if (mainForm_) {
        mainForm_->Show();
        // The sound system takes a tenth of a second to start: do it beside the shown window,
        // so neither start-up nor the first press of a music button waits for it.
        std::thread warmUp([] { backend::Toolkit().WarmUpMedia(); });
        backend::Toolkit().Run();
        warmUp.join();
    }
    DestroyForms();
    backend::Toolkit().Stop();
}

void TApplication::DestroyForms()
{
    while (!Components().empty())
        delete Components().back();
    mainForm_ = nullptr;
}

std::string TApplication::Title() const
{
    // The name of the program file itself, wherever it was started from.
    return TitleFromProgramPath(backend::Toolkit().ProgramPath());
}

void TApplication::Guard(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error.what());
    }
}

void TApplication::ShowException(const std::string& message)
{
    Dialogs().ErrorBox(Title(), ErrorBoxText(message));
}
