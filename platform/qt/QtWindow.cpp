// The window, its surface, the canvas the core paints on, and the windowed controls.

#include "QtBackend_p.h"
#include "QtAccessible.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace qtbackend {

QColor ToQColor(backend::Colour colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

QFont ToQFont(const backend::Font& font)
{
    // The condensed sans face stands in for the dialog face: at 11 pixels its text is 13 high, as
    // the layout was drawn for, so the layout keeps its pixel sizes; the heaviest sans face here
    // stands in for the display face.
    const bool display = font.name == "Arial Black";
    QString family = ToQString(font.name);
    if (font.name == "MS Sans Serif")
        family = QStringLiteral("DejaVu Sans Condensed");
    else if (display)
        family = QStringLiteral("DejaVu Sans");

    QFont result(family);
    const int height = font.height;
    result.setPixelSize(height < 0 ? -height : (height > 0 ? height : 11));
    result.setBold(font.bold || display);
    if (display)
        result.setWeight(QFont::Black);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strikeOut);
    return result;
}

QString ToQString(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQString(const QString& text)
{
    return text.toStdString();
}

namespace {

// Far longer than any word of a text, and quick to wrap at word boundaries still.
constexpr std::size_t kLongestWordWrapped = 4096;

// The most characters in a row with no space or line break between them.
std::size_t LongestUnbrokenRun(const std::string& text)
{
    std::size_t longest = 0, run = 0;
    for (const char c : text) {
        run = (c == ' ' || c == '\t' || c == '\n') ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

QRect ToQRect(const backend::Rect& box)
{
    return QRect(box.left, box.top, box.width, box.height);
}

class QtCanvas : public backend::Canvas {
public:
    QtCanvas(QPainter& painter, QRect bounds) : painter_(painter), bounds_(bounds) {}

    backend::Rect Bounds() const override
    {
        return {bounds_.left(), bounds_.top(), bounds_.width(), bounds_.height()};
    }

    void FillRect(const backend::Rect& box, backend::Colour colour) override
    {
        painter_.fillRect(ToQRect(box), ToQColor(colour));
    }

    void Rectangle(const backend::Rect& box, const backend::Pen& pen, const backend::Brush& brush) override
    {
        Shape(box, pen, brush, false);
    }

    void Ellipse(const backend::Rect& box, const backend::Pen& pen, const backend::Brush& brush) override
    {
        Shape(box, pen, brush, true);
    }

    void Text(const backend::Rect& box, const std::string& text, const backend::Font& font,
              backend::Colour colour) override
    {
        painter_.setFont(ToQFont(font));
        painter_.setPen(ToQColor(colour));
        painter_.drawText(ToQRect(box), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ToQString(text));
    }

private:
    void Shape(const backend::Rect& box, const backend::Pen& pen, const backend::Brush& brush, bool round)
    {
        painter_.save();
        if (pen.visible) {
            QPen line(ToQColor(pen.colour));
            line.setWidth(pen.width);
            painter_.setPen(line);
        } else {
            painter_.setPen(Qt::NoPen);
        }
        if (brush.visible)
            painter_.setBrush(ToQColor(brush.colour));
        else
            painter_.setBrush(Qt::NoBrush);

        // Qt draws an outline on the pixels from the first to one past the box's size: a 65-pixel
        // cell is drawn as 64 wide so that it covers pixels 0 to 64, and neighbours 64 apart share
        // one line.
        const int inset = pen.width / 2;
        const QRect shape(box.left + inset, box.top + inset, box.width - 1 - 2 * inset, box.height - 1 - 2 * inset);
        painter_.setRenderHint(QPainter::Antialiasing, round);
        if (round)
            painter_.drawEllipse(shape);
        else
            painter_.drawRect(shape);
        painter_.restore();
    }

    QPainter& painter_;
    QRect bounds_;
};

} // namespace

// ---- the surface and the window ----

FormSurface::FormSurface(backend::WindowEvents& events, QWidget* parent) : QWidget(parent), events_(events)
{
    setAutoFillBackground(false);
}

void FormSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QtCanvas canvas(painter, rect());
    events_.Paint(canvas);
}

bool FormSurface::HoldsFocus() const
{
    return window()->focusWidget() == this;
}

void FormSurface::keyPressEvent(QKeyEvent* event)
{
    // A control's own keys it did not want come here on their way to the window, as ever.
    if (!HoldsFocus())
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
        if (auto* area = qobject_cast<QScrollArea*>(window()))
            area->ensureWidgetVisible(control);
    }
    return true;
}

FormWindow::FormWindow(backend::WindowEvents& events, QColor background)
    : events_(events), surface_(new FormSurface(events, nullptr))
{
    setFrameShape(QFrame::NoFrame);
    // A scroll area takes the focus itself; the window must not, or Tab would stop on it between
    // the last control and the first, and the arrow keys would scroll it.
    setFocusPolicy(Qt::NoFocus);
    setWidget(surface_);
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, background);
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
}

void FormWindow::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    events_.FirstShown();
}

void FormWindow::SetOuterSize(QSize outer)
{
    // Until the desktop has framed the window, the frame the layout was drawn with stands in.
    outer_ = outer;
    fittedTo_ = QMargins();
    sizedTo_ = QSize(std::max(outer.width() - backend::DesignFrameWidth, 1),
                     std::max(outer.height() - backend::DesignFrameHeight, 1));
    resize(sizedTo_);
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

QtWindow::QtWindow(const backend::WindowParams& params, backend::WindowEvents& events)
    : window_(new FormWindow(events, ToQColor(params.background)))
{
    InstallAccessibility();
    window_->setWindowTitle(ToQString(params.caption));
    window_->setObjectName(ToQString(params.name));
    window_->move(params.frame.left, params.frame.top);
    window_->SetOuterSize(QSize(params.frame.width, params.frame.height));
    window_->setWindowOpacity(params.opacity);
}

QtWindow::~QtWindow()
{
    if (window_)
        ForgetAccessible(window_->surface(), true);
    delete window_.data();
}

void QtWindow::SetCaption(const std::string& caption)
{
    if (window_)
        window_->setWindowTitle(ToQString(caption));
}

void QtWindow::SetExtent(const backend::Size& extent)
{
    if (window_)
        window_->surface()->resize(extent.width, extent.height);
}

void QtWindow::Invalidate(const backend::Rect& box)
{
    if (window_)
        window_->surface()->update(ToQRect(box));
}

void QtWindow::InvalidateAll()
{
    if (window_)
        window_->surface()->update();
}

void QtWindow::Show()
{
    if (window_)
        window_->show();
}

void QtWindow::Hide()
{
    if (window_)
        window_->hide();
}

bool QtWindow::Showing() const
{
    return window_ && window_->isVisible();
}

backend::Size QtWindow::ClientSize() const
{
    if (!window_)
        return {};
    return {window_->viewport()->width(), window_->viewport()->height()};
}

bool QtWindow::HorzScrollBarVisible() const
{
    return window_ && window_->horizontalScrollBar()->isVisible();
}

bool QtWindow::VertScrollBarVisible() const
{
    return window_ && window_->verticalScrollBar()->isVisible();
}

std::unique_ptr<backend::ControlPeer> QtWindow::NewControl(const backend::ControlParams& params)
{
    QWidget* surface = window_->surface();
    QWidget* widget = nullptr;
    switch (params.kind) {
    case backend::ControlKind::Edit: {
        auto* edit = new QLineEdit(surface);
        edit->setAccessibleName(ToQString(params.name));
        widget = edit;
        break;
    }
    case backend::ControlKind::Button: {
        auto* button = new QPushButton(ToQString(params.text), surface);
        button->setAutoDefault(false);
        button->setDefault(false);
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
        auto* memo = new QPlainTextEdit(surface);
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
    if (params.kind != backend::ControlKind::Button)
        peer->SetText(params.text);
    return peer;
}

void QtWindow::SetTabOrder(const std::vector<backend::ControlPeer*>& order)
{
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(WidgetOf(order[i - 1]), WidgetOf(order[i]));
}

void QtWindow::KeepFocus()
{
    if (window_)
        window_->surface()->setFocus(Qt::OtherFocusReason);
}

void QtWindow::AccessibleNameChanged(backend::AccessiblePlace place)
{
    if (window_)
        qtbackend::AccessibleNameChanged(window_->surface(), place);
}

void QtWindow::AccessibleItemsChanged()
{
    if (window_)
        ForgetAccessible(window_->surface(), false);
}

// ---- the windowed controls ----

QtControlPeer::QtControlPeer(backend::ControlKind kind, QWidget* widget) : kind_(kind), widget_(widget) {}

QtControlPeer::~QtControlPeer()
{
    delete widget_.data();
}

void QtControlPeer::SetBounds(const backend::Rect& box)
{
    if (widget_)
        widget_->setGeometry(ToQRect(box));
}

void QtControlPeer::SetEnabled(bool enabled)
{
    if (widget_)
        widget_->setEnabled(enabled);
}

void QtControlPeer::SetVisible(bool visible)
{
    if (widget_)
        widget_->setVisible(visible);
}

void QtControlPeer::SetText(const std::string& text)
{
    if (!widget_)
        return;
    switch (kind_) {
    case backend::ControlKind::Edit: static_cast<QLineEdit*>(widget_.data())->setText(ToQString(text)); break;
    case backend::ControlKind::Button: static_cast<QPushButton*>(widget_.data())->setText(ToQString(text)); break;
    case backend::ControlKind::Memo: {
        auto* memo = static_cast<QPlainTextEdit*>(widget_.data());
        // Wrapping at word boundaries costs the text widget time that grows with the square of a
        // run without a space: a line of a million letters froze the window for minutes. Such a
        // run is broken anywhere in any case, so a text that holds one is wrapped anywhere.
        memo->setWordWrapMode(LongestUnbrokenRun(text) > kLongestWordWrapped ? QTextOption::WrapAnywhere
                                                                             : QTextOption::WrapAtWordBoundaryOrAnywhere);
        memo->setPlainText(ToQString(text));
        break;
    }
    }
}

std::string QtControlPeer::Text() const
{
    if (!widget_)
        return {};
    switch (kind_) {
    case backend::ControlKind::Edit: return FromQString(static_cast<QLineEdit*>(widget_.data())->text());
    case backend::ControlKind::Button: return FromQString(static_cast<QPushButton*>(widget_.data())->text());
    case backend::ControlKind::Memo:
        return FromQString(static_cast<QPlainTextEdit*>(widget_.data())->toPlainText());
    }
    return {};
}

void QtControlPeer::SetTextLater(std::function<std::string()> text)
{
    later_ = std::move(text);
    if (pending_ || !widget_)
        return;
    pending_ = true;
    // Tied to the widget: gone with it, never run after it.
    QTimer::singleShot(0, widget_.data(), [this] {
        pending_ = false;
        SetText(later_());
    });
}

void QtControlPeer::SetFocus()
{
    if (widget_)
        widget_->setFocus(Qt::ActiveWindowFocusReason);
}

void QtControlPeer::SetAccessibleName(const std::string& name)
{
    if (!widget_)
        return;
    // An entry box has no caption to be known by; without a name of its own it keeps the
    // control's name, as it was made with.
    if (name.empty() && kind_ == backend::ControlKind::Edit)
        widget_->setAccessibleName(widget_->objectName());
    else
        widget_->setAccessibleName(ToQString(name));
}

bool QtControlPeer::HasFocus() const
{
    return widget_ && widget_->window()->focusWidget() == widget_;
}

} // namespace qtbackend
