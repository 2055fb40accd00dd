#pragma once

// The Qt backend's own classes. Included by the backend's sources and by tests that look at the
// real widgets and pixels, never by the platform's core or the game.

#include "backend/Backend.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class AudioPlayer;

namespace qtbackend {

inline QString ToQString(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string FromQString(const QString& text)
{
    return text.toStdString();
}

QColor ToQColor(backend::Colour colour);
// The layout's faces are not on this desktop: the faces the core resolved stand in for them.
QFont ToQFont(const backend::Font& font);
QRect ToQRect(const backend::Rect& box);

// The core's painting on the toolkit's painter, for as long as one paint event lasts.
class QtCanvas : public backend::Canvas {
public:
    QtCanvas(QPainter& painter, QRect bounds);

    backend::Rect Bounds() const override;
    void FillRect(const backend::Rect& box, backend::Colour colour) override;
    void Shape(backend::ShapeKind kind, const backend::Rect& box, const backend::Pen& pen,
               const backend::Brush& brush) override;
    void Text(const backend::Rect& box, const std::string& text, const backend::Font& font,
              backend::Colour colour) override;

private:
    QPainter& painter_;
    QRect bounds_;
};

// The window's client area: the core paints its background and graphic controls here, beneath
// the windowed controls that are its children.
//
// It also holds the keyboard focus when no control has it: keys then do nothing. Tab and
// Shift+Tab, from a control or from here, go to the core, which says where the focus goes.
class FormSurface : public QWidget {
public:
    explicit FormSurface(backend::WindowEvents& events) : events_(events) {}
    backend::WindowEvents& events() const { return events_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    backend::WindowEvents& events_;
};

// The top-level window, its automatic scroll bars following the surface's size.
class FormWindow : public QScrollArea, public backend::Window {
public:
    FormWindow(const backend::WindowParams& params, backend::WindowEvents& events);
    ~FormWindow() override;
    FormSurface* surface() const { return surface_; }

    void SetCaption(const std::string& caption) override;
    void SetExtent(const backend::Size& extent) override;
    void Invalidate(const backend::Rect& box) override;
    void InvalidateAll() override;
    void Show(bool first) override;
    void Hide() override;
    bool Showing() const override;
    backend::Size ClientSize() const override;
    bool HorzScrollBarVisible() const override;
    bool VertScrollBarVisible() const override;
    std::unique_ptr<backend::ControlPeer> NewControl(const backend::ControlParams& params) override;
    void SetTabOrder(const std::vector<backend::ControlPeer*>& order) override;
    void KeepFocus() override;
    void AccessibleNameChanged(backend::AccessiblePlace place) override;
    void AccessibleItemsChanged() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void FitFrame();

    backend::WindowEvents& events_;
    FormSurface* surface_;
    QSize outer_;        // the layout's size of the window, its frame included
    QMargins fittedTo_;  // the frame the inside was last sized for
    QSize sizedTo_;      // the inside's size as this window last set it
};

class QtControlPeer : public backend::ControlPeer {
public:
    QtControlPeer(backend::ControlKind kind, QWidget* widget);
    ~QtControlPeer() override;  // the window may already have taken the widget with it

    void SetBounds(const backend::Rect& box) override;
    void SetEnabled(bool enabled) override;
    void SetVisible(bool visible) override;
    void SetText(const std::string& text) override;
    std::string Text() const override;
    void Later(std::function<void()> task) override;
    void SetFocus() override;
    bool HasFocus() const override;
    void SetAccessibleName(const std::string& name) override;

    QWidget* widget() const { return widget_.data(); }

private:
    backend::ControlKind kind_;
    QPointer<QWidget> widget_;
};

// A media player's device: the sound engine's player, with its completion notice brought to the
// event loop.
class QtMediaDevice : public backend::MediaDevice {
public:
    QtMediaDevice();
    ~QtMediaDevice() override;

    backend::Failure Open(const std::string& fileName) override;
    backend::Failure Play(std::function<void()> completed) override;
    void Close() override;
    bool IsOpen() const override;

    AudioPlayer& Player() const { return *player_; }

private:
    std::unique_ptr<AudioPlayer> player_;
    std::unique_ptr<QObject> context_;  // where completion notices are delivered
    std::uint64_t session_ = 0;         // one more at every Open and Close
};

// For tests: the widgets and the sound player behind the core's peers.
inline QWidget* WidgetOf(const backend::ControlPeer* peer)
{
    const auto* qtPeer = dynamic_cast<const QtControlPeer*>(peer);
    return qtPeer ? qtPeer->widget() : nullptr;
}

inline FormWindow* WindowOf(const backend::Window* window)
{
    return const_cast<FormWindow*>(dynamic_cast<const FormWindow*>(window));
}

AudioPlayer& AudioOf(backend::MediaDevice& device);

} // namespace qtbackend

// Whether the environment names a display for the window: DISPLAY or WAYLAND_DISPLAY, or a
// platform the toolkit is told to use (QT_QPA_PLATFORM, such as the tests' offscreen one).
bool DisplayNamed();
