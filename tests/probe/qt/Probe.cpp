// The tests' probe on Qt: the application's event loop, keys sent as the X server hands them on,
// the pixels the window last put on the screen, the message box caught while open, and the
// surface read through Qt's accessibility interfaces.

#include "Probe.h"

#include "QtBackend_p.h"
#include "QtKeys.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace contract::probe {

// The offscreen platform has no accessibility bridge: the announcements are heard on a display
// whose session has a screen reader (qt/with-reader, backend.a11y.Announcements).
bool Has(Capability capability)
{
    // Only the announcements depend on the session; every other capability is granted outright.
    // Asking for that one may block for up to ten seconds, because CanHear waits for the bridge.
    return capability != Capability::HearsAnnouncements || Listener::CanHear();
}

// Without a display the widgets live on the offscreen platform.
Toolkit::Toolkit()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt reads the platform when the application object is made, so it is set before Start. The
    // final 0 keeps a platform the environment already names, such as one for a real display.
    std::string failure;
    if (!backend::Toolkit().Start(failure))
        ADD_FAILURE() << failure;
}

Toolkit::~Toolkit()
{
    backend::Toolkit().Stop();
}

int Finish(int result)
{
    return result;
}

void Settle(std::chrono::milliseconds time)
{
    // Runs until both limits are met: at least five rounds and at least the given time. With zero
    // time it is five rounds without sleeping, enough for events whose handlers post further
    // events.
    const auto end = std::chrono::steady_clock::now() + time;
    for (int round = 0; round < 5 || std::chrono::steady_clock::now() < end; ++round) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        if (std::chrono::steady_clock::now() < end)
            QThread::msleep(5);
    }
}

namespace {

qtbackend::FormWindow* WindowOf(const backend::Window& window)
{
    return qtbackend::WindowOf(&window);
}

// Where a key goes: the widget with the focus, or the active window when none has it.
QWidget* KeyTarget()
{
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

void SendKey(int key, const QString& text = {})
{
    // With neither a focused widget nor an active window the key is dropped, yet the events still
    // run.
    if (QWidget* target = KeyTarget())
        SendRealKey(target, key, text);
    Settle(std::chrono::milliseconds(10));
}

} // namespace

void Activate(const backend::Window& window)
{
    // Activation is a request to the window system and may take effect later, so events have to
    // run before IsActive can be relied on.
    WindowOf(window)->activateWindow();
}

bool IsActive(const backend::Window& window)
{
    return QApplication::activeWindow() == WindowOf(window);
}

bool TakesInput(const backend::Window& window)
{
    const QWidget* modal = QApplication::activeModalWidget();
    // A modal widget blocks the other windows, so with one open only that widget itself counts as
    // taking input.
    return modal == nullptr || modal == WindowOf(window);
}

bool ShowsScrollBar(const backend::Window& window, bool horizontal)
{
    const QScrollBar* bar =
        horizontal ? WindowOf(window)->horizontalScrollBar() : WindowOf(window)->verticalScrollBar();
    // Also false while the window itself is hidden, whatever the scroll range.
    return bar->isVisible();
}

void Widen(const backend::Window& window, int by)
{
    qtbackend::FormWindow* form = WindowOf(window);
    // The change is relative, so a negative value narrows the window. Unlike SetInsideWidth, this
    // leaves running the events to the caller.
    form->resize(form->width() + by, form->height());
}

void ScrollAll(const backend::Window& window, bool end)
{
    for (QScrollBar* bar : {WindowOf(window)->horizontalScrollBar(), WindowOf(window)->verticalScrollBar()})
        bar->setValue(end ? bar->maximum() : bar->minimum());
}

backend::Rect PlaceOf(const backend::ControlPeer& peer, const backend::Window& window)
{
    const QWidget* widget = qtbackend::WidgetOf(&peer);
    const QWidget* viewport = WindowOf(window)->viewport();
    // Both corners are mapped to the window and subtracted, so the viewport's own offset drops
    // out: a widget at (12, 32) with the viewport at (2, 2) gives (10, 30). A widget left of or
    // above the viewport's corner gets negative coordinates.
    const QPoint place = widget->mapTo(WindowOf(window), QPoint(0, 0)) - viewport->mapTo(WindowOf(window), QPoint(0, 0));
    return {place.x(), place.y(), widget->width(), widget->height()};
}

bool HasFocus(const backend::ControlPeer& peer)
{
    const QWidget* widget = qtbackend::WidgetOf(&peer);
    // The null check matters when nothing has the focus: a control without a widget would
    // otherwise equal the null focus widget and count as focused.
    return widget != nullptr && QApplication::focusWidget() == widget;
}

void SetInsideWidth(const backend::Window& window, int width)
{
    QWidget* form = WindowOf(window);
    // A widget's size leaves out the frame the desktop draws around it.
    form->resize(width, form->height());
    Settle(std::chrono::milliseconds(0));
}

void Close(const backend::Window& window)
{
    // As the desktop's close request arrives: a close event, which the window may take.
    WindowOf(window)->close();
    Settle(std::chrono::milliseconds(0));
}

namespace {

QPushButton* PushButtonOf(const backend::ControlPeer& button)
{
    // Null both for a missing widget and for one of another class, so the callers test the result.
    return qobject_cast<QPushButton*>(qtbackend::WidgetOf(&button));
}

} // namespace

bool TakesPress(const backend::ControlPeer& button)
{
    const QPushButton* widget = PushButtonOf(button);
    // A button under a disabled parent reads as disabled too.
    return widget != nullptr && widget->isEnabled();
}

void Click(const backend::ControlPeer& button)
{
    QPushButton* widget = PushButtonOf(button);
    ASSERT_NE(widget, nullptr) << "the control has no push button";
    // Does nothing on a disabled button. The slots run before it returns, so a click that opens a
    // modal box comes back only once the box is closed; such a click belongs inside CatchBox's
    // open.
    widget->click();
}

std::string TextOf(const backend::ControlPeer& peer)
{
    QWidget* widget = qtbackend::WidgetOf(&peer);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        return qtbackend::FromQString(memo->toPlainText());
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return qtbackend::FromQString(edit->text());
    // Reached for a null widget as well, since the casts above pass null through.
    return "(no text widget)";
}

backend::Rect SurfacePlaceOf(const backend::ControlPeer& peer)
{
    // Geometry is relative to the parent widget, so unlike PlaceOf it does not depend on where the
    // viewport lies.
    const QRect place = qtbackend::WidgetOf(&peer)->geometry();
    return {place.left(), place.top(), place.width(), place.height()};
}

void Press(Key key, bool shift)
{
    switch (key) {
    // Qt gives Shift+Tab a key code of its own. The other keys ignore the shift argument.
    case Key::Tab: SendKey(shift ? Qt::Key_Backtab : Qt::Key_Tab); break;
    case Key::Return: SendKey(Qt::Key_Return); break;
    case Key::KeypadEnter: SendKey(Qt::Key_Enter); break;
    case Key::Escape: SendKey(Qt::Key_Escape); break;
    case Key::Space: SendKey(Qt::Key_Space); break;
    }
}

void Type(const std::string& text)
{
    for (char c : text) {
        // Expects lower-case letters and digits: 'c' becomes Key_A + 2, which is Key_C, and '7'
        // becomes Key_0 + 7. Letter codes are the same for both cases, so the character itself
        // travels as the key's text.
        const int key = c >= 'a' && c <= 'z' ? Qt::Key_A + (c - 'a') : Qt::Key_0 + (c - '0');
        SendKey(key, QString(QChar(c)));
    }
}

void PressOn(const backend::ControlPeer& peer, Key key)
{
    QWidget* widget = qtbackend::WidgetOf(&peer);
    ASSERT_NE(widget, nullptr) << "the control has no widget";
    int code = Qt::Key_Escape;
    switch (key) {
    case Key::Tab: code = Qt::Key_Tab; break;
    case Key::Return: code = Qt::Key_Return; break;
    case Key::KeypadEnter: code = Qt::Key_Enter; break;
    case Key::Escape: code = Qt::Key_Escape; break;
    case Key::Space: code = Qt::Key_Space; break;
    }
    // Goes straight to the control whether or not it has the focus, and does not run the event
    // loop afterwards.
    SendRealKey(widget, code);
}

// What the window last put on the screen, not a fresh rendering: shows whether a change was
// really repainted.
Image Grab(const backend::Window& window)
{
    qtbackend::FormWindow* form = WindowOf(window);
    const QImage whole = form->screen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QWidget* viewport = form->viewport();
    // Cuts away all that surrounds the viewport, so pixel (0, 0) of the result is the viewport's
    // top left corner.
    const QImage inside = whole.copy(QRect(viewport->mapTo(form, QPoint(0, 0)), viewport->size()));
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(inside.width()) * static_cast<std::size_t>(inside.height()));
    // Rows from the top, each from the left. The mask drops the alpha byte, so 0xFF102030 is kept
    // as 0x102030.
    for (int y = 0; y < inside.height(); ++y)
        for (int x = 0; x < inside.width(); ++x)
            pixels.push_back(inside.pixel(x, y) & 0xFFFFFF);
    return Image(inside.width(), inside.height(), std::move(pixels));
}

Image GrabSurface(const backend::Window& window)
{
    // Unlike Grab, this renders the surface afresh and whole, including what is scrolled out of
    // view, so it cannot show whether a repaint took place.
    const QImage grabbed = WindowOf(window)->surface()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(grabbed.width()) * static_cast<std::size_t>(grabbed.height()));
    for (int y = 0; y < grabbed.height(); ++y)
        for (int x = 0; x < grabbed.width(); ++x)
            pixels.push_back(grabbed.pixel(x, y) & 0xFFFFFFu);
    return Image(grabbed.width(), grabbed.height(), std::move(pixels));
}

SeenBox CatchBox(const std::function<void()>& open, const std::function<void()>& whileOpen)
{
    SeenBox seen;
    // The timers are tied to this object: once it is destroyed on return, a pending look is
    // cancelled and cannot touch the locals that poll holds by reference.
    QObject context;
    auto attempts = std::make_shared<int>(0);
    std::function<void()> poll;
    poll = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // Looks again every 5 ms, up to 400 looks or about two seconds, then gives up and
            // leaves seen.seen as it was.
            if (++*attempts < 400)
                QTimer::singleShot(5, &context, poll);
            return;
        }
        seen.seen = true;
        seen.caption = box->windowTitle().toStdString();
        // What the player reads is the label's, as plain text.
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        // Rich text would show something other than its source string, so only a label set to
        // plain text is reported by its content.
        seen.text = label && label->textFormat() == Qt::PlainText ? label->text().toStdString() : "(not plain text)";
        switch (box->icon()) {
        case QMessageBox::NoIcon: seen.icon = SeenBox::Icon::None; break;
        case QMessageBox::Critical: seen.icon = SeenBox::Icon::Stop; break;
        default: seen.icon = SeenBox::Icon::Other; break;
        }
        // The ampersand marks the keyboard shortcut and is not shown: "&OK" is recorded as "OK".
        for (QAbstractButton* button : box->buttons())
            seen.buttons.push_back(button->text().remove(QLatin1Char('&')).toStdString());
        if (whileOpen)
            whileOpen();
        // The box has to be closed here in either case, or its own event loop would keep open()
        // from returning.
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->done(0);
    };
    // Must be scheduled before open(), which blocks while the box stands; the box's event loop is
    // what fires the timer.
    QTimer::singleShot(0, &context, poll);
    open();
    return seen;
}

namespace {

ReadItem::Role RoleOf(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::StaticText: return ReadItem::Role::Label;
    case QAccessible::Graphic: return ReadItem::Role::Graphic;
    case QAccessible::Table: return ReadItem::Role::Table;
    case QAccessible::Cell: return ReadItem::Role::Cell;
    case QAccessible::EditableText: return ReadItem::Role::Edit;
    case QAccessible::PushButton: return ReadItem::Role::Button;
    default: return ReadItem::Role::Other;
    }
}

ReadItem Read(QAccessibleInterface* item, const QWidget* surface)
{
    ReadItem read;
    read.role = RoleOf(item->role());
    read.name = item->text(QAccessible::Name).toStdString();
    const QRect box = item->rect();
    // Accessibility rectangles are in screen coordinates; mapping them back makes the result
    // independent of where the window stands.
    const QPoint topLeft = surface->mapFromGlobal(box.topLeft());
    read.box = {topLeft.x(), topLeft.y(), box.width(), box.height()};
    read.visible = !item->state().invisible;
    read.enabled = !item->state().disabled;
    if (QAccessibleTableCellInterface* cell = item->tableCellInterface()) {
        // Qt counts rows and columns from zero and the probe from one, so the top left cell reads
        // as row 1, column 1.
        read.row = cell->rowIndex() + 1;
        read.column = cell->columnIndex() + 1;
    }
    // Only a table's children are followed; those of other items are not listed.
    if (read.role == ReadItem::Role::Table)
        for (int i = 0; i < item->childCount(); ++i)
            read.cells.push_back(Read(item->child(i), surface));
    return read;
}

QAccessibleInterface* SurfaceInterface(const backend::Window& window)
{
    // May be null. Qt owns the interface, so callers must not delete it.
    return QAccessible::queryAccessibleInterface(WindowOf(window)->surface());
}

// The one listener there is, and what it hears; Qt hands announcements to one handler.
Listener* listening = nullptr;
// Qt's handler is a plain function without a context argument, so Hear finds its listener and
// surface through these two globals.
const QWidget* listenedSurface = nullptr;

void Hear(QAccessibleEvent* event)
{
    if (!listening)
        return;
    QAccessibleInterface* source = event->accessibleInterface();
    switch (event->type()) {
    case QAccessible::NameChanged:
        listening->renamed.push_back(source ? source->text(QAccessible::Name).toStdString() : "(unreadable)");
        break;
    case QAccessible::ObjectCreated:
    case QAccessible::ObjectReorder: {
        // Once for a new set, however many children it has.
        QAccessibleInterface* parent = source ? source->parent() : nullptr;
        const bool ofSurface = event->object() == listenedSurface ||
                               (parent && parent->object() == listenedSurface);
        // A reorder counts once. Of created items only the one at index 0 of its parent counts, so
        // five new children add one, not five.
        if (ofSurface && (event->type() == QAccessible::ObjectReorder || source->parent()->indexOfChild(source) == 0))
            ++listening->newChildren;
        break;
    }
    default: break;
    }
}

} // namespace

std::vector<ReadItem> ReadSurface(const backend::Window& window)
{
    std::vector<ReadItem> items;
    QAccessibleInterface* surface = SurfaceInterface(window);
    if (!surface)
        return items;
    for (int i = 0; i < surface->childCount(); ++i)
        if (QAccessibleInterface* child = surface->child(i))
            items.push_back(Read(child, WindowOf(window)->surface()));
    return items;
}

std::string NameAt(const backend::Window& window, int x, int y)
{
    // childAt takes screen coordinates, hence the mapping from the surface's own.
    const QPoint at = WindowOf(window)->surface()->mapToGlobal(QPoint(x, y));
    QAccessibleInterface* found = SurfaceInterface(window);
    while (found) {
        // Each call goes one level down, so a point in a table ends at its cell. Where no child
        // lies, the name is that of the surface itself.
        QAccessibleInterface* deeper = found->childAt(at.x(), at.y());
        if (!deeper)
            break;
        found = deeper;
    }
    return found ? found->text(QAccessible::Name).toStdString() : "(nothing)";
}

// Qt hands announcements on only while a platform's accessibility bridge is active, and the
// offscreen platform has none: on a display whose session says a screen reader is on
// (qt/with-reader), the bridge comes up a moment after the toolkit starts.
bool Listener::CanHear()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Running the events while waiting lets the bridge come up. Once it is active, later calls
    // return without a wait.
    while (!QAccessible::isActive() && std::chrono::steady_clock::now() < end)
        Settle(std::chrono::milliseconds(20));
    return QAccessible::isActive();
}

Listener::Listener(const backend::Window& window)
{
    // Both globals are set before the handler goes in, so the first event already finds them. At
    // most one Listener may live at a time: a second would take over the events, and destroying
    // either ends the hearing for both.
    listening = this;
    listenedSurface = WindowOf(window)->surface();
    QAccessible::installUpdateHandler(Hear);
}

Listener::~Listener()
{
    // Undone in reverse: no event may arrive once the listener is going away.
    QAccessible::installUpdateHandler(nullptr);
    listening = nullptr;
    listenedSurface = nullptr;
}

} // namespace contract::probe
