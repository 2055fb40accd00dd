// The Linux desktop's backend: Qt Widgets for the windows, controls and boxes, and the sound
// engine's players for the media devices.

#include "QtPeers.h"

#include "AudioPlayer.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

bool DisplayNamed()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

namespace qtbackend {

namespace {

const char NoDisplay[] = "there is no display to open the window on; start it from a desktop session.";

// The toolkit's messages while it starts, held back: when it cannot reach the display it writes
// a few lines of its own and then a fatal one, after which it aborts.
struct HeldMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};
std::vector<HeldMessage> heldMessages;
QtMessageHandler toolkitHandler = nullptr;
std::string startingProgram;  // the program file's name, for the line said instead of an abort

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // The same line the core gives for no display at all. The toolkit is half started and
        // cannot be taken down in order; nothing of the program is open yet.
        std::fprintf(stderr, "%s: %s\n", startingProgram.c_str(), NoDisplay);
        std::fflush(stderr);
        std::_Exit(1);
    }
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

class QtBackend : public backend::Backend {
public:
    bool Start(std::string& failure) override
    {
        if (QCoreApplication::instance())
            return true;
        if (!DisplayNamed()) {
            failure = NoDisplay;
            return false;
        }
        // The toolkit names the program's windows after its first argument, as a desktop groups
        // them: the program file's name.
        const std::string program = ProgramPath();
        name_ = program.substr(program.find_last_of('/') + 1);
        argv_[0] = name_.data();
        startingProgram = name_;
        toolkitHandler = qInstallMessageHandler(HoldMessage);
        toolkit_ = std::make_unique<QApplication>(argc_, argv_);
        ReleaseMessages();
        return true;
    }

    void Run() override { QApplication::exec(); }

    void Stop() override { toolkit_.reset(); }

    std::string ProgramPath() const override
    {
        char path[PATH_MAX];
        const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
        if (length <= 0)
            return {};
        return std::string(path, static_cast<std::size_t>(length));
    }

    std::unique_ptr<backend::Window> NewWindow(const backend::WindowParams& params,
                                               backend::WindowEvents& events) override
    {
        return std::make_unique<QtWindow>(params, events);
    }

    backend::Size MeasureText(const backend::Font& font, const std::string& text) const override
    {
        const QFontMetrics metrics(ToQFont(font));
        return {metrics.horizontalAdvance(ToQString(text)), metrics.height()};
    }

    void ShowMessage(backend::MessageKind kind, const std::string& caption, const std::string& text) override
    {
        // A carriage return starts a new line; the text is never read as markup.
        QString shown = ToQString(text);
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QMessageBox box(kind == backend::MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                        ToQString(caption), shown, QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    }

    void Beep() override { QApplication::beep(); }

    std::unique_ptr<backend::MediaDevice> NewMediaDevice() override { return std::make_unique<QtMediaDevice>(); }

    void WarmUpMedia() override { WarmUpAudio(); }

private:
    int argc_ = 1;
    std::string name_;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> toolkit_;
};

} // namespace

// ---- the media device ----

QtMediaDevice::QtMediaDevice() : player_(std::make_unique<AudioPlayer>()), context_(std::make_unique<QObject>()) {}

QtMediaDevice::~QtMediaDevice()
{
    // The player's sound threads are stopped before the notices' destination goes.
    player_.reset();
}

backend::Failure QtMediaDevice::Open(const std::string& fileName)
{
    ++session_;
    return player_->Open(fileName);
}

backend::Failure QtMediaDevice::Play(std::function<void()> completed)
{
    if (!completed)
        return player_->Play(nullptr);
    const std::uint64_t session = session_;
    QObject* context = context_.get();
    return player_->Play([this, context, session, completed = std::move(completed)] {
        QMetaObject::invokeMethod(
            context,
            [this, session, completed] {
                if (session == session_)
                    completed();
            },
            Qt::QueuedConnection);
    });
}

void QtMediaDevice::Close()
{
    ++session_;
    player_->Close();
}

bool QtMediaDevice::IsOpen() const
{
    return player_->IsOpen();
}

AudioPlayer& AudioOf(backend::MediaDevice& device)
{
    return dynamic_cast<QtMediaDevice&>(device).Player();
}

} // namespace qtbackend

backend::Backend& backend::Toolkit()
{
    // Never destroyed: forms still alive when the program's statics go must find their toolkit.
    static auto* const toolkit = new qtbackend::QtBackend;
    return *toolkit;
}
