#include "ExtCtrls.h"
#include "QtPeers.h"

TShape::TShape(TComponent* owner) : TGraphicControl(owner)
{
    auto repaint = [this] { Invalidate(); };
    Shape.OnChange(repaint);
    Brush.Color.OnChange(repaint);
    Brush.Style.OnChange(repaint);
    Pen.Color.OnChange(repaint);
    Pen.Width.OnChange(repaint);
    Pen.Style.OnChange(repaint);
}

void TShape::Paint(PaintContext& context) const
{
    QPainter& painter = context.painter;
    painter.save();
    if (Pen.Style == TPenStyle::psClear) {
        painter.setPen(Qt::NoPen);
    } else {
        QPen pen(ToQColor(Pen.Color));
        pen.setWidth(Pen.Width);
        painter.setPen(pen);
    }
    if (Brush.Style == TBrushStyle::bsClear)
        painter.setBrush(Qt::NoBrush);
    else
        painter.setBrush(ToQColor(Brush.Color));

    // The outline lies on the box's outermost pixels: a 65-pixel cell covers pixels 0 to 64, so
    // neighbours 64 apart share one line.
    const int inset = Pen.Width / 2;
    const QRect box(Left + inset, Top + inset, Width - 1 - 2 * inset, Height - 1 - 2 * inset);
    if (Shape == TShapeType::stCircle) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawEllipse(box);
    } else {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.drawRect(box);
    }
    painter.restore();
}
