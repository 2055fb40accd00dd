#include "ExtCtrls.h"
#include "BackendTypes.h"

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

void TShape::Paint(backend::Canvas& canvas) const
{
    const backend::Pen pen{Pen.Style != TPenStyle::psClear, ToColour(Pen.Color), Pen.Width};
    const backend::Brush brush{Brush.Style != TBrushStyle::bsClear, ToColour(Brush.Color)};
    const backend::Rect box{Left, Top, Width, Height};
    if (Shape == TShapeType::stCircle)
        canvas.Ellipse(box, pen, brush);
    else
        canvas.Rectangle(box, pen, brush);
}
