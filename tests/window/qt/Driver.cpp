/*
 * Works the real Qt widgets behind the game's controls and reads them back for the tests. A
 * control's Peer is turned into its QWidget through qtbackend, then cast to the widget type
 * needed, and a failed cast is reported in each helper's own way. The Toolkit holds the
 * QApplication and must exist before any widget is made. Actions that post events need RunEvents
 * or processEvents before their effect can be seen.
 */
#include "Driver.h"

#include "QtBackend_p.h"
#include "QtKeys.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace windowtest::driver {

// Without a display the widgets live on the offscreen platform. The toolkit lives in main so that
// it is gone before the program's statics are.
struct Toolkit::State {
    // QApplication picks its platform while it is being constructed, so the variable must be set
    // before that. Routing argc through Offscreen inside the initialiser gives this order and
    // still passes on the caller's own argc, which QApplication keeps by reference.
    State(int& argc, char** argv) : application(Offscreen(argc), argv) {}
    static int& Offscreen(int& argc)
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return argc;
    }
    QApplication application;
};

Toolkit::Toolkit(int& argc, char** argv) : state_(std::make_unique<State>(argc, argv)) {}

// Defined here, where State is complete, because the unique_ptr needs the full type to delete it.
Toolkit::~Toolkit() = default;

void RunEvents()
{
    // Showing, first activation and the first paint arrive as events of their own.
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
}

namespace {

QPushButton* PushButtonOf(const TButton* button)
{
    return qobject_cast<QPushButton*>(qtbackend::WidgetOf(button->Peer()));
}

} // namespace

bool TakesPress(const TButton* button)
{
    const QPushButton* widget = PushButtonOf(button);
    // A control without a push button counts as not taking a press, whereas Click fails the test
    // for it.
    return widget != nullptr && widget->isEnabled();
}

void Click(const TButton* button)
{
    QPushButton* widget = PushButtonOf(button);
    ASSERT_NE(widget, nullptr) << button->Name << " has no push button";
    widget->click();
}

void SendKey(const TControl* control, Key key)
{
    QWidget* widget = qtbackend::WidgetOf(control->Peer());
    ASSERT_NE(widget, nullptr) << control->Name << " has no widget";
    SendRealKey(widget, key == Key::Return ? Qt::Key_Return : key == Key::KeypadEnter ? Qt::Key_Enter : Qt::Key_Escape);
}

std::string ShownText(const TControl* control)
{
    // Pending events are handled first, so an update still in the queue is included; TextNow reads
    // the widget as it stands.
    QApplication::processEvents();
    return TextNow(control);
}

std::string TextNow(const TControl* control)
{
    QWidget* widget = qtbackend::WidgetOf(control->Peer());
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        return qtbackend::FromQString(memo->toPlainText());
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return qtbackend::FromQString(edit->text());
    // A visible marker rather than an empty string, so a wrong kind of widget is not mistaken for
    // an empty box.
    return "(no text widget)";
}

std::optional<Box> PlaceOf(const TControl* control)
{
    const QWidget* widget = qtbackend::WidgetOf(control->Peer());
    if (widget == nullptr)
        return std::nullopt;
    // geometry() is relative to the parent widget, not to the screen.
    const QRect place = widget->geometry();
    return Box{place.left(), place.top(), place.width(), place.height()};
}

Image GrabSurface(const TForm* form)
{
    const QImage grabbed =
        qtbackend::WindowOf(form->Window())->surface()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The size comes from the grabbed image, since a scaled display can give it more pixels than
    // the widget has units.
    Image image{grabbed.width(), grabbed.height(), {}};
    image.pixels.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    // Row by row, so pixel (x, y) ends up at y * width + x. The mask drops the alpha byte:
    // 0xFFFF0000 becomes 0xFF0000.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.pixels.push_back(grabbed.pixel(x, y) & 0xFFFFFFu);
    return image;
}

void SetInsideWidth(const TForm* form, int width)
{
    QWidget* window = qtbackend::WindowOf(form->Window());
    window->resize(width, window->height());
    QApplication::processEvents();
}

void CloseWindow(const TForm* form)
{
    // As the desktop's close request arrives: a close event, which the window may take.
    qtbackend::WindowOf(form->Window())->close();
    RunEvents();
}

} // namespace windowtest::driver
