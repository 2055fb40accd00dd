#pragma once

// Key presses for the Qt tests that carry what a real keyboard's press carries, as Qt hands it
// on from the X server: Tab, Return, Escape and Space with their text, Shift+Tab as Backtab with
// Shift held and no text, the keypad's Enter with the keypad modifier. A press without them can
// slip past a widget that would take the real one: a text box ignores a Tab that has no text,
// where it would type the real one.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

// Sends the press and the release of `key` to `widget`; `text` is what a printable key types.
inline void SendRealKey(QWidget* widget, int key, QString text = {})
{
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    switch (key) {
    case Qt::Key_Tab:
        text = QStringLiteral("\t");
        break;
    case Qt::Key_Backtab:
        modifiers = Qt::ShiftModifier;
        text.clear();
        break;
    case Qt::Key_Return:
        text = QStringLiteral("\r");
        break;
    case Qt::Key_Enter:
        modifiers = Qt::KeypadModifier;
        text = QStringLiteral("\r");
        break;
    case Qt::Key_Escape:
        text = QString(QChar(0x1B));
        break;
    case Qt::Key_Space:
        text = QStringLiteral(" ");
        break;
    default:
        break;
    }
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}
