// The windowed controls: an entry box, a button or a memo, each a widget on the window's surface.

#include "QtBackend_p.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstddef>

namespace qtbackend {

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

} // namespace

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

void QtControlPeer::Later(std::function<void()> task)
{
    // Tied to the widget: gone with it, never run after it.
    if (widget_)
        QTimer::singleShot(0, widget_.data(), std::move(task));
}

void QtControlPeer::SetFocus()
{
    if (widget_)
        widget_->setFocus(Qt::ActiveWindowFocusReason);
}

void QtControlPeer::SetAccessibleName(const std::string& name)
{
    if (widget_)
        widget_->setAccessibleName(ToQString(name));
}

bool QtControlPeer::HasFocus() const
{
    return widget_ && widget_->window()->focusWidget() == widget_;
}

} // namespace qtbackend
