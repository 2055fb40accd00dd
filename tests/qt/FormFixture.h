#pragma once

// What the form tests share: turning the event loop, reading pixels back, and pressing a
// control's widget the way a player would.

#include "BackendTypes.h"
#include "Forms.h"
#include "QtBackend_p.h"
#include "Unscaled.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPushButton>
#include <QScreen>

#include <string>

using qtbackend::FormWindow;

// Lets posted events (repaints, geometry changes, activation) run.
inline void ProcessEvents()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

inline FormWindow* WindowOf(const TForm& form)
{
    return qtbackend::WindowOf(form.Window());
}

inline QWidget* WidgetOf(const TControl* control)
{
    return qtbackend::WidgetOf(control->Peer());
}

// A fresh rendering of the form's surface, windowed controls included.
inline QImage GrabSurface(const TForm& form)
{
    return WindowOf(form)->surface()->grab().toImage();
}

// What the window last put on the screen, in the surface's coordinates: shows whether a change
// was really repainted, where a fresh rendering would paint it whatever happened.
inline QImage ScreenOfSurface(const TForm& form)
{
    FormWindow* window = WindowOf(form);
    const QImage whole = window->screen()->grabWindow(window->winId()).toImage();
    const QPoint origin = window->surface()->mapTo(window, QPoint(0, 0));
    return whole.copy(QRect(origin, window->surface()->size()));
}

inline QColor Rgb(TColor color)
{
    return qtbackend::ToQColor(ToColour(color));
}

inline std::string Describe(const QColor& color)
{
    return color.name().toStdString();
}

inline std::string PixelName(const QImage& image, int x, int y)
{
    return Describe(image.pixelColor(x, y));
}

inline void PressThroughWidget(const TControl* control)
{
    static_cast<QPushButton*>(WidgetOf(control))->click();
}
