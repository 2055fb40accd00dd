#include "AudioPlayer.h"
#include "Dialogs.h"
#include "Forms.h"
#include "QtPeers.h"
#include "SysUtils.h"

#include <QApplication>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

struct ApplicationState {
    int argc = 1;
    char name[9] = "tornakel";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> toolkit;
};

namespace {
TApplication theApplication;
}

TApplication* Application = &theApplication;

TApplication::TApplication() : TComponent(nullptr), state_(std::make_unique<ApplicationState>()) {}

TApplication::~TApplication()
{
    DestroyForms();
}

void TApplication::Initialize()
{
    if (QCoreApplication::instance())
        return;
    // Without a display the toolkit would abort with advice to reinstall; one plain line says
    // what is really wrong.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("tornakel: there is no display to open the window on; start it from a desktop session.\n",
                   stderr);
        std::exit(1);
    }
    state_->toolkit = std::make_unique<QApplication>(state_->argc, state_->argv);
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
        std::thread warmUp(WarmUpAudio);
        QApplication::exec();
        warmUp.join();
    }
    DestroyForms();
    state_->toolkit.reset();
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
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return TitleFromProgramPath(state_->name);
    return TitleFromProgramPath(std::string(path, static_cast<std::size_t>(length)));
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
