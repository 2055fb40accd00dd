#include "AudioPlayer.h"
#include "Dialogs.h"
#include "Forms.h"
#include "QtPeers.h"
#include "SysUtils.h"

#include <QApplication>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

struct ApplicationState {
    int argc = 1;
    char name[9] = "tornakel";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> toolkit;
};

namespace {

TApplication theApplication;

const char NoDisplay[] = "tornakel: there is no display to open the window on; start it from a desktop session.\n";

[[noreturn]] void EndForWantOfADisplay()
{
    std::fputs(NoDisplay, stderr);
    std::fflush(stderr);
    // The toolkit is half started and cannot be taken down in order; nothing is open yet.
    std::_Exit(1);
}

// The toolkit's messages while it starts, held back: when it cannot reach the display it writes
// a few lines of its own and then a fatal one, which would abort the program.
struct HeldMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};
std::vector<HeldMessage> heldMessages;
QtMessageHandler toolkitHandler = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg)
        EndForWantOfADisplay();
    heldMessages.push_back({type, context.file ? context.file : "", context.function ? context.function : "",
                            context.category ? context.category : "", context.line, text});
}

// The toolkit started: what it said meanwhile goes out as it would have.
void ReleaseMessages()
{
    qInstallMessageHandler(toolkitHandler);
    for (const HeldMessage& held : heldMessages) {
        const QMessageLogContext context(held.file.c_str(), held.line, held.function.c_str(), held.category.c_str());
        qt_message_output(held.type, context, held.text);
    }
    heldMessages.clear();
}

} // namespace

bool DisplayNamed()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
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
    // Without a display, or with one that cannot be reached, the toolkit would abort with advice
    // to reinstall; one plain line says what is really wrong.
    if (!DisplayNamed())
        EndForWantOfADisplay();
    toolkitHandler = qInstallMessageHandler(HoldMessage);
    state_->toolkit = std::make_unique<QApplication>(state_->argc, state_->argv);
    ReleaseMessages();
}

void TApplication::AbandonStart(const std::exception& error)
{
    ShowException(error.what());
    DestroyForms();
    state_->toolkit.reset();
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
