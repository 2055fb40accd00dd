#pragma once

#include "Controls.h"
#include "Published.h"

enum class TShapeType { stRectangle, stCircle };

// A rectangle or circle filled with its brush and outlined with its pen. Changing the brush's
// colour repaints it.
class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* owner);
    const char* ClassName() const override { return "TShape"; }
    Property<TShapeType> Shape{TShapeType::stRectangle};
    TBrush Brush;
    TPen Pen;
    const Published& LayoutProperties() const override;
    void Paint(backend::Canvas& canvas) const override;
};

// The layout reader makes shapes by their name (see LayoutClass).
inline const LayoutClass<TShape> ShapeLayoutClass{"TShape"};
