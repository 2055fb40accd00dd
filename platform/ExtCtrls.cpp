#include "ExtCtrls.h"
#include "BackendTypes.h"
#include "Published.h"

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

const Published& TShape::LayoutProperties() const
{
    static const Published published = [] {
        Published p;
        PublishPlacement(p);
        p.Add<TShape>("Shape",
                      [](TShape& s, const LayoutValue& v) {
                          s.Shape = v.Enum<TShapeType>(
                              {{"stRectangle", TShapeType::stRectangle}, {"stCircle", TShapeType::stCircle}});
                      })
            .Add<TShape>("Brush.Color", [](TShape& s, const LayoutValue& v) { s.Brush.Color = v.Color(); })
            .Add<TShape>("Brush.Style",
                         [](TShape& s, const LayoutValue& v) {
                             s.Brush.Style = v.Enum<TBrushStyle>(
                                 {{"bsSolid", TBrushStyle::bsSolid}, {"bsClear", TBrushStyle::bsClear}});
                         })
            .Add<TShape>("Pen.Color", [](TShape& s, const LayoutValue& v) { s.Pen.Color = v.Color(); })
            .Add<TShape>("Pen.Width", [](TShape& s, const LayoutValue& v) { s.Pen.Width = v.Int(0, 1000); })
            .Add<TShape>("Pen.Style", [](TShape& s, const LayoutValue& v) {
                s.Pen.Style =
                    v.Enum<TPenStyle>({{"psSolid", TPenStyle::psSolid}, {"psClear", TPenStyle::psClear}});
            });
        return p;
    }();
    return published;
}

void TShape::Paint(backend::Canvas& canvas) const
{
    const backend::Pen pen{Pen.Style != TPenStyle::psClear, ToColour(Pen.Color), Pen.Width};
    const backend::Brush brush{Brush.Style != TBrushStyle::bsClear, ToColour(Brush.Color)};
    const backend::Rect box{Left, Top, Width, Height};
    canvas.Shape(Shape == TShapeType::stCircle ? backend::ShapeKind::Ellipse : backend::ShapeKind::Rectangle, box,
                 pen, brush);
}
