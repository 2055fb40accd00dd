// The window and its surface, on which the core paints beneath the controls.

#include "QtBackend_p.h"
#include "QtAccessible.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

namespace qtbackend {

void FormSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QtCanvas canvas(painter, rect());
    events_.Paint(canvas);
}

void FormSurface::keyPressEvent(QKeyEvent* event)
{
    // A control's own keys it did not want come here on their way to the window, as ever.
    if (window()->focusWidget() != this)
        return QWidget::keyPressEvent(event);
    // With no control to take them, keys do nothing (the window would scroll on some).
    event->accept();
}

bool FormSurface::focusNextPrevChild(bool next)
{
    // Every control's Tab comes here on its way to the window.
    if (backend::ControlPeer* peer = events_.TabPressed(!next)) {
        QWidget* control = WidgetOf(peer);
        control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        // The whole control, where it fits: the scroll area's own way shows only a memo's cursor.
        if (auto* area = qobject_cast<QScrollArea*>(window()))
            area->ensureVisible(control->x() + control->width() / 2, control->y() + control->height() / 2,
                                control->width() / 2, control->height() / 2);
    }
    return true;
}

FormWindow::FormWindow(const backend::WindowParams& params, backend::WindowEvents& events)
    : events_(events), surface_(new FormSurface(events))
{
    InstallAccessibility();
    setFrameShape(QFrame::NoFrame);
    // A scroll area takes the focus itself; the window must not, or Tab would stop on it between
    // the last control and the first, and the arrow keys would scroll it.
    setFocusPolicy(Qt::NoFocus);
    setWidget(surface_);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, ToQColor(params.background));
    viewport()->setPalette(palette);
    setWindowTitle(ToQString(params.caption));
    setObjectName(ToQString(params.name));
    move(params.frame.left, params.frame.top);
    // Until the desktop has framed the window, the frame the layout was drawn with stands in.
    outer_ = QSize(params.frame.width, params.frame.height);
    const backend::Size inside = params.DrawnInside();
    sizedTo_ = QSize(inside.width, inside.height);
    resize(sizedTo_);
    setWindowOpacity(params.opacity);
}

FormWindow::~FormWindow()
{
    ForgetAccessible(surface_, true);
}

bool FormWindow::viewportEvent(QEvent* event)
{
    // The window manager tells the frame it draws once it has the window, before the first paint
    // reaches the screen; a later change of frame (another theme) is met at a later paint.
    if (event->type() == QEvent::Paint && windowHandle() && windowHandle()->frameMargins() != fittedTo_)
        QTimer::singleShot(0, this, [this] { FitFrame(); });
    return QScrollArea::viewportEvent(event);
}

void FormWindow::FitFrame()
{
    // No frame at all: no window manager draws one (a bare X server), and the inside stays as the
    // layout was drawn. The offscreen platform makes up a frame of its own that no desktop draws.
    const bool drawn = windowHandle() && QGuiApplication::platformName() != QLatin1String("offscreen");
    const QMargins frame = drawn ? windowHandle()->frameMargins() : QMargins();
    if (frame == fittedTo_ || frame.isNull())
        return;
    fittedTo_ = frame;
    // A window the player (or the program) has sized since keeps the size it was given.
    if (size() != sizedTo_)
        return;
    sizedTo_ = outer_.shrunkBy(frame).expandedTo(QSize(1, 1));
    resize(sizedTo_);
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    events_.Closing();
    event->accept();
}

void FormWindow::SetCaption(const std::string& caption)
{
    setWindowTitle(ToQString(caption));
}

void FormWindow::SetExtent(const backend::Size& extent)
{
    surface_->resize(extent.width, extent.height);
}

void FormWindow::Invalidate(const backend::Rect& box)
{
    surface_->update(ToQRect(box));
}

void FormWindow::InvalidateAll()
{
    surface_->update();
}

void FormWindow::Show(bool)
{
    show();
}

void FormWindow::Hide()
{
    hide();
}

bool FormWindow::Showing() const
{
    return isVisible();
}

backend::Size FormWindow::ClientSize() const
{
    return {viewport()->width(), viewport()->height()};
}

bool FormWindow::HorzScrollBarVisible() const
{
    return horizontalScrollBar()->isVisible();
}

bool FormWindow::VertScrollBarVisible() const
{
    return verticalScrollBar()->isVisible();
}

std::unique_ptr<backend::ControlPeer> FormWindow::NewControl(const backend::ControlParams& params)
{
    QWidget* widget = nullptr;
    switch (params.kind) {
    case backend::ControlKind::Edit: widget = new QLineEdit(surface_); break;
    case backend::ControlKind::Button: {
        auto* button = new QPushButton(surface_);
        QPalette palette = button->palette();
        palette.setColor(QPalette::Active, QPalette::ButtonText, ToQColor(params.textColour));
        palette.setColor(QPalette::Inactive, QPalette::ButtonText, ToQColor(params.textColour));
        button->setPalette(palette);
        if (params.pressed)
            QObject::connect(button, &QPushButton::clicked, button, [pressed = params.pressed] { pressed(); });
        widget = button;
        break;
    }
    case backend::ControlKind::Memo: {
        auto* memo = new QPlainTextEdit(surface_);
        memo->setTabChangesFocus(true);
        memo->setReadOnly(params.readOnly);
        memo->setLineWrapMode(params.wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        memo->setHorizontalScrollBarPolicy(params.horizontalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        memo->setVerticalScrollBarPolicy(params.verticalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        widget = memo;
        break;
    }
    }
    widget->setObjectName(ToQString(params.name));
    widget->setGeometry(ToQRect(params.bounds));
    widget->setFont(ToQFont(params.font));
    widget->setEnabled(params.enabled);
    widget->setVisible(params.visible);
    auto peer = std::make_unique<QtControlPeer>(params.kind, widget);
    peer->SetText(params.text);
    return peer;
}

void FormWindow::SetTabOrder(const std::vector<backend::ControlPeer*>& order)
{
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(WidgetOf(order[i - 1]), WidgetOf(order[i]));
}

void FormWindow::KeepFocus()
{
    surface_->setFocus(Qt::OtherFocusReason);
}

} // namespace qtbackend
