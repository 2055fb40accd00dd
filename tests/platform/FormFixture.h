#pragma once

// What the form tests share: turning the event loop, reading pixels back, and pressing a
// control's widget the way a player would.

#include "Forms.h"
#include "QtPeers.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPushButton>
#include <QScreen>

#include <QFontMetrics>

#include <string>

// Lets posted events (repaints, geometry changes, activation) run.
inline void ProcessEvents()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

// The window font's text height on this desktop. A layout drawn for it is not scaled, so its
// places and sizes come out on the screen exactly as written.
inline int ActualTextHeight()
{
    return QFontMetrics(ToQFont(TFont())).height();
}

// The layout with the form's TextHeight set to the actual one (inserted after the first line).
inline std::string Unscaled(const std::string& layout)
{
    const std::size_t firstLineEnd = layout.find('\n') + 1;
    return layout.substr(0, firstLineEnd) + "  TextHeight = " + std::to_string(ActualTextHeight()) + "\n" +
           layout.substr(firstLineEnd);
}

inline FormWindow* WindowOf(const TForm& form)
{
    return form.Window()->window;
}

inline QWidget* WidgetOf(const TControl* control)
{
    return control->Peer() ? control->Peer()->widget.data() : nullptr;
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
    return ToQColor(color);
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
