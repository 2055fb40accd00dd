// The windowed controls: an entry box, a button or a memo, each a widget on the window's surface.

#include "QtBackend_p.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace qtbackend {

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
    case backend::ControlKind::Memo:
        static_cast<QPlainTextEdit*>(widget_.data())->setPlainText(ToQString(text));
        break;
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
