// The Linux desktop's backend: Qt Widgets for the windows, controls and boxes, and the sound
// engine's players (GStreamer) for the media devices.
//
// It implements every class of backend/Backend.h: the toolkit, the boxes, the beep and the event
// loop here; the window in QtWindow.cpp, its painted surface in QtCanvas.cpp, the entry boxes,
// buttons and memo in QtControls.cpp, and what a screen reader finds on the surface (AT-SPI) in
// QtAccessible.cpp. Where it differs from the other two:
// - the painted items are described only when a screen reader asks for them, as on Windows (the
//   browser's page describes them just after the window's first frame);
// - the media system takes a second to start, so it is readied on a thread of its own as the
//   window shows; the victory tune sounds through FluidSynth and a soundfont;
// - the desktop has no reading of its own for single-byte text: the core shows it as UTF-8 or
//   Windows-1252; the display counts as 96 pixels per inch;
// - the boxes are Qt's, made to look and sit as the desktop's own (plain text, centred, wide
//   enough for their caption).

#include "QtBackend_p.h"

#include "AudioPlayer.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QWindow>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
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

// The title bar shows the caption in the bold face title bars use, beside the buttons a window
// manager puts there (some put an icon and up to three buttons, and keep the caption centred
// between them): room for the caption and for three buttons at either side of it.
void WidenForCaption(QMessageBox& box)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int side = 4 * metrics.height();  // three buttons with their margins
    const int needed = metrics.horizontalAdvance(box.windowTitle()) + 2 * side;
    // The box sizes itself to its layout whenever it is shown: a strut in the layout makes it wider.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

// A box centred on the screen, frame and all. The toolkit places a box before it has taken its
// final size and guesses at the frame; this centres it once it is sized, and again once the
// window manager has framed it.
class DesktopMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);  // sizes the box to its text
        Centre();
    }

    void paintEvent(QPaintEvent* event) override
    {
        QMessageBox::paintEvent(event);
        if (windowHandle() && windowHandle()->frameMargins() != centredFor_)
            QTimer::singleShot(0, this, [this] { Centre(); });
    }

private:
    void Centre()
    {
        QWindow* window = windowHandle();
        if (!window)
            return;
        centredFor_ = window->frameMargins();
        const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen->availableGeometry();
        const QSize outer = size().grownBy(centredFor_);
        window->setFramePosition(QPoint(area.x() + (area.width() - outer.width()) / 2,
                                         area.y() + (area.height() - outer.height()) / 2));
    }

    QMargins centredFor_;
};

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
        return std::make_unique<FormWindow>(params, events);
    }

    backend::Size MeasureText(const backend::Font& font, const std::string& text) const override
    {
        const QFontMetrics metrics(ToQFont(font));
        return {metrics.horizontalAdvance(ToQString(text)), metrics.height()};
    }

    void ShowMessage(backend::MessageKind kind, const std::string& caption, const std::string& text) override
    {
        DesktopMessageBox box(kind == backend::MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                              ToQString(caption), ToQString(text), QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.setWindowModality(Qt::ApplicationModal);
        // As the desktop's own message box: a plain OK without the style's icon, and wide enough
        // to show its whole caption. (The toolkit already asks for no minimise or maximise button.)
        box.button(QMessageBox::Ok)->setIcon(QIcon());
        WidenForCaption(box);
        box.exec();
    }

    void Beep() override { QApplication::beep(); }

    std::unique_ptr<backend::MediaDevice> NewMediaDevice() override { return std::make_unique<QtMediaDevice>(); }

    // On a thread of its own, let go: loading the synthesizer's soundfont alone takes a second on a
    // busy machine, and a player who closes the window meanwhile must not wait for it. What the
    // warm-up touches is never destroyed (see SoundEngine.h), so the program may end under it.
    void WarmUpMedia() override { std::thread(WarmUpAudio).detach(); }

private:
    int argc_ = 1;
    std::string name_;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> toolkit_;
};

} // namespace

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
    return backend::NeverDestroyed<qtbackend::QtBackend>();
}
