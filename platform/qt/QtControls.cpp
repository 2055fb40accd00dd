// The windowed controls: an entry box, a button or a memo, each a widget on the window's surface.

#include "QtBackend_p.h"

#include <QPlainTextEdit>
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

// What the player sees: an entry box's or a button's text, a memo's plain text.
const char* TextProperty(backend::ControlKind kind)
{
    return kind == backend::ControlKind::Memo ? "plainText" : "text";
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
    // Wrapping at word boundaries costs the text widget time that grows with the square of a run
    // without a space: a line of a million letters froze the window for minutes. Such a run is
    // broken anywhere in any case, so a text that holds one is wrapped anywhere.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget_.data()))
        memo->setWordWrapMode(LongestUnbrokenRun(text) > kLongestWordWrapped ? QTextOption::WrapAnywhere
                                                                             : QTextOption::WrapAtWordBoundaryOrAnywhere);
    widget_->setProperty(TextProperty(kind_), ToQString(text));
}

std::string QtControlPeer::Text() const
{
    return widget_ ? FromQString(widget_->property(TextProperty(kind_)).toString()) : std::string();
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
