// The canvas the core paints on, on the toolkit's painter, and the core's colours, fonts and
// boxes in the toolkit's terms.

#include "QtBackend_p.h"

namespace qtbackend {

QColor ToQColor(backend::Colour colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

QFont ToQFont(const backend::Font& font)
{
    QFont result(ToQString(font.family));
    result.setPixelSize(font.pixels);
    result.setWeight(static_cast<QFont::Weight>(font.weight));
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strikeOut);
    return result;
}

QRect ToQRect(const backend::Rect& box)
{
    return QRect(box.left, box.top, box.width, box.height);
}

QtCanvas::QtCanvas(QPainter& painter, QRect bounds) : painter_(painter), bounds_(bounds) {}

backend::Rect QtCanvas::Bounds() const
{
    return {bounds_.left(), bounds_.top(), bounds_.width(), bounds_.height()};
}

void QtCanvas::FillRect(const backend::Rect& box, backend::Colour colour)
{
    painter_.fillRect(ToQRect(box), ToQColor(colour));
}

void QtCanvas::Text(const backend::Rect& box, const std::string& text, const backend::Font& font,
                    backend::Colour colour)
{
    painter_.setFont(ToQFont(font));
    painter_.setPen(ToQColor(colour));
    painter_.drawText(ToQRect(box), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ToQString(text));
}

void QtCanvas::Shape(backend::ShapeKind kind, const backend::Rect& box, const backend::Pen& pen,
                     const backend::Brush& brush)
{
    const bool round = kind == backend::ShapeKind::Ellipse;
    painter_.save();
    painter_.setPen(pen.visible ? QPen(ToQColor(pen.colour), pen.width) : QPen(Qt::NoPen));
    painter_.setBrush(brush.visible ? QBrush(ToQColor(brush.colour)) : QBrush(Qt::NoBrush));

    // Qt draws an outline on the pixels from the first to one past the box's size: a 65-pixel
    // cell is drawn as 64 wide so that it covers pixels 0 to 64, and neighbours 64 apart share
    // one line. A fill alone covers just the box's size, so a shape without an outline keeps it.
    const int inset = pen.visible ? pen.width / 2 : 0;
    const int edge = pen.visible ? 1 : 0;
    const QRect shape(box.left + inset, box.top + inset, box.width - edge - 2 * inset,
                      box.height - edge - 2 * inset);
    painter_.setRenderHint(QPainter::Antialiasing, round);
    if (round)
        painter_.drawEllipse(shape);
    else
        painter_.drawRect(shape);
    painter_.restore();
}

} // namespace qtbackend
