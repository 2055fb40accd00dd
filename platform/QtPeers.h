#pragma once

// The toolkit's side of forms and controls. Included by the platform's own sources (and by tests
// that read pixels back), never by the game.

#include "Controls.h"
#include "Graphics.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>

class TForm;

struct ControlPeer {
    explicit ControlPeer(QWidget* w = nullptr) : widget(w) {}
    virtual ~ControlPeer();
    // Windowed controls only; graphic controls are painted by their form's surface.
    QPointer<QWidget> widget;
};

struct PaintContext {
    QPainter& painter;
};

// The form's client area: paints labels and shapes in creation order, beneath the windowed
// controls that are its children.
class FormSurface : public QWidget {
public:
    FormSurface(TForm& form, QWidget* parent);
    TForm& form() const { return form_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TForm& form_;
};

// The top-level window; its automatic scroll bars follow the controls' extent.
class FormWindow : public QScrollArea {
public:
    explicit FormWindow(TForm& form);
    FormSurface* surface() const { return surface_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TForm& form_;
    FormSurface* surface_;
    bool focused_once_ = false;
};

struct FormPeer : ControlPeer {
    explicit FormPeer(FormWindow* w) : ControlPeer(w), window(w) {}
    ~FormPeer() override;
    QPointer<FormWindow> window;
};

QColor ToQColor(TColor color);
QFont ToQFont(const TFont& font);
QString ToQString(const std::string& utf8);
std::string FromQString(const QString& text);
