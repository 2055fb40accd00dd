// What the form's graphic controls show on Qt, read back pixel by pixel: labels and shapes in
// creation order, hidden ones not at all, and repaints after a change. What the canvas itself
// must do (outlines, text, windowed controls above it) is the backend contract's.

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "FormFixture.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TPaintForm : public TForm {
public:
    using TForm::TForm;
    const char* ClassName() const override { return "TPaintForm"; }

    TShape* Shape1 = nullptr;
    TShape* Shape2 = nullptr;
    TShape* Shape3 = nullptr;
    TShape* Shape4 = nullptr;
    TShape* Shape5 = nullptr;
    TShape* Shape6 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* Edit1 = nullptr;

protected:
    std::string LayoutName() const override { return "Paint.form"; }
    FormBindings Bindings() override
    {
        return {{Field("Shape1", Shape1), Field("Shape2", Shape2), Field("Shape3", Shape3), Field("Shape4", Shape4),
                 Field("Shape5", Shape5), Field("Shape6", Shape6), Field("Label1", Label1), Field("Label2", Label2),
                 Field("Edit1", Edit1)},
                {}};
    }
};

// Shape2 overlaps Shape1; the hidden Shape3 would cover both; Label1 is made after the shape
// beneath it and Label2 before the shape over it; Edit1 is made before the shape it lies on.
const char* const OverlapLayout = R"(object Form1: TPaintForm
  Width = 416
  Height = 239
  Color = clHotLight
  object Shape1: TShape
    Left = 10
    Top = 10
    Width = 40
    Height = 40
    Brush.Color = clRed
  end
  object Shape2: TShape
    Left = 30
    Top = 30
    Width = 40
    Height = 40
    Brush.Color = clLime
  end
  object Shape3: TShape
    Left = 0
    Top = 0
    Width = 80
    Height = 80
    Brush.Color = clMaroon
    Visible = False
  end
  object Edit1: TEdit
    Left = 220
    Top = 10
    Width = 80
    Height = 21
  end
  object Shape4: TShape
    Left = 100
    Top = 0
    Width = 100
    Height = 50
    Brush.Color = clRed
  end
  object Label1: TLabel
    Left = 110
    Top = 10
    Caption = 'WWW'
    Color = clYellow
    ParentColor = False
  end
  object Label2: TLabel
    Left = 110
    Top = 70
    Caption = 'WWW'
    Color = clYellow
    ParentColor = False
  end
  object Shape5: TShape
    Left = 100
    Top = 60
    Width = 100
    Height = 50
    Brush.Color = clRed
  end
  object Shape6: TShape
    Left = 210
    Top = 0
    Width = 100
    Height = 50
    Brush.Color = clLime
  end
end
)";

// Counts the pixels of one colour in a box.
int CountIn(const QImage& image, const QRect& box, const QColor& colour)
{
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

QRect BoxOf(const TControl* control)
{
    return QRect(control->Left, control->Top, control->Width, control->Height);
}

TEST(Painting, LaterGraphicControlsLieOverEarlierOnesAndHiddenOnesAreNotPainted)
{
    DialogRecorder dialogs;
    TPaintForm form(nullptr);
    form.CreateFromText(Unscaled(OverlapLayout), "Paint.form");
    form.Show();
    ProcessEvents();
    const QImage image = GrabSurface(form);

    const struct {
        int x, y;
        TColor colour;
        const char* what;
    } pixels[] = {
        {20, 20, clRed, "Shape1 alone"},
        {40, 40, clLime, "Shape2 over Shape1"},
        {60, 60, clLime, "Shape2 alone"},
        {5, 5, clHotLight, "the hidden Shape3 leaves the form's colour"},
        {75, 75, clHotLight, "the hidden Shape3 leaves the form's colour"},
        {150, 45, clRed, "Shape4 beside Label1"},
        {215, 45, clLime, "Shape6 beside Edit1"},
    };
    for (const auto& p : pixels) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(PixelName(image, p.x, p.y), Describe(Rgb(p.colour)));
    }

    // Label1, made after Shape4, covers it: its box shows its own colour and its text, no red.
    const QRect label1 = BoxOf(form.Label1);
    ASSERT_TRUE(QRect(101, 1, 98, 48).contains(label1));
    EXPECT_EQ(CountIn(image, label1, Rgb(clRed)), 0);
    EXPECT_GT(CountIn(image, label1, Rgb(clYellow)), label1.width() * label1.height() / 2);
    EXPECT_GT(CountIn(image, label1, Rgb(clBlack)), 0);

    // Label2, made before Shape5, lies under it: nothing of it shows.
    const QRect label2 = BoxOf(form.Label2);
    ASSERT_TRUE(QRect(101, 61, 98, 48).contains(label2));
    EXPECT_EQ(CountIn(image, label2, Rgb(clRed)), label2.width() * label2.height());
}

class TCellForm : public TForm {
public:
    using TForm::TForm;
    const char* ClassName() const override { return "TCellForm"; }
    TShape* Shape1 = nullptr;
    TShape* Shape2 = nullptr;
    TShape* Shape3 = nullptr;
    TShape* Shape4 = nullptr;

protected:
    std::string LayoutName() const override { return "Cell.form"; }
    FormBindings Bindings() override
    {
        return {{Field("Shape1", Shape1), Field("Shape2", Shape2), Field("Shape3", Shape3), Field("Shape4", Shape4)},
                {}};
    }
};

// Three board cells, 64 apart as the board's are, and a disc.
const char* const CellLayout = R"(object Form1: TCellForm
  Width = 316
  Height = 239
  Color = clHotLight
  object Shape1: TShape
    Left = 10
    Top = 10
    Width = 65
    Height = 65
  end
  object Shape2: TShape
    Left = 74
    Top = 10
    Width = 65
    Height = 65
  end
  object Shape3: TShape
    Left = 10
    Top = 74
    Width = 65
    Height = 65
  end
  object Shape4: TShape
    Left = 150
    Top = 10
    Width = 65
    Height = 65
    Brush.Color = clRed
    Shape = stCircle
  end
end
)";

// The screen keeps what was painted last: a change that is not repainted stays invisible there.
TEST(Painting, ChangesToAShownShapeAreRepainted)
{
    DialogRecorder dialogs;
    TCellForm form(nullptr);
    form.CreateFromText(Unscaled(CellLayout), "Cell.form");
    form.Show();
    ProcessEvents();
    ASSERT_EQ(PixelName(ScreenOfSurface(form), 40, 40), Describe(Rgb(clWhite)));

    form.Shape1->Brush.Color = clRed;
    ProcessEvents();
    EXPECT_EQ(PixelName(ScreenOfSurface(form), 40, 40), Describe(Rgb(clRed)));

    form.Shape2->Brush.Color = clYellow;
    form.Shape1->Brush.Color = clWhite;
    ProcessEvents();
    QImage screen = ScreenOfSurface(form);
    EXPECT_EQ(PixelName(screen, 40, 40), Describe(Rgb(clWhite)));
    EXPECT_EQ(PixelName(screen, 106, 40), Describe(Rgb(clYellow)));
    EXPECT_EQ(PixelName(screen, 74, 40), Describe(Rgb(clBlack)));  // the shared outline stays

    form.Shape4->Visible = false;
    ProcessEvents();
    EXPECT_EQ(PixelName(ScreenOfSurface(form), 182, 42), Describe(Rgb(clHotLight)));

    form.Shape3->Left = 150;
    ProcessEvents();
    screen = ScreenOfSurface(form);
    EXPECT_EQ(PixelName(screen, 40, 110), Describe(Rgb(clHotLight)));
    EXPECT_EQ(PixelName(screen, 180, 110), Describe(Rgb(clWhite)));
}

class TLabelForm : public TForm {
public:
    using TForm::TForm;
    const char* ClassName() const override { return "TLabelForm"; }
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;

protected:
    std::string LayoutName() const override { return "Labels.form"; }
    FormBindings Bindings() override { return {{Field("Label1", Label1), Field("Label2", Label2)}, {}}; }
};

// A label that sizes itself to its caption, and one that keeps the size it was given.
const char* const LabelLayout = R"(object Form1: TLabelForm
  Width = 316
  Height = 139
  Color = clHotLight
  object Label1: TLabel
    Left = 10
    Top = 10
    Caption = 'WWWW'
  end
  object Label2: TLabel
    Left = 10
    Top = 50
    Width = 60
    Height = 20
    AutoSize = False
    Caption = '1'
  end
end
)";

// The screen shows what a fresh painting of the surface shows, within the box.
::testing::AssertionResult ScreenShowsAFreshPainting(const TForm& form, const QRect& box)
{
    const QImage screen = ScreenOfSurface(form).copy(box);
    const QImage fresh = GrabSurface(form).copy(box);
    if (screen == fresh)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the screen still shows what was painted before";
}

TEST(Painting, ALabelWhoseCaptionChangesIsPaintedAgain)
{
    DialogRecorder dialogs;
    TLabelForm form(nullptr);
    form.CreateFromText(Unscaled(LabelLayout), "Labels.form");
    form.Show();
    ProcessEvents();

    const struct {
        TLabel* label;
        const char* caption;
        const char* what;
    } cases[] = {
        {form.Label1, "i", "a shorter caption: the rest of the old one goes"},
        {form.Label1, "WWWWWW", "a longer one"},
        {form.Label2, "7", "a label of fixed size, whose box stays as it was"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect before = BoxOf(c.label);
        const QImage shown = ScreenOfSurface(form).copy(before);
        c.label->Caption = c.caption;
        ProcessEvents();
        const QRect both = before.united(BoxOf(c.label));
        EXPECT_NE(ScreenOfSurface(form).copy(before), shown) << "nothing changed on the screen";
        EXPECT_TRUE(ScreenShowsAFreshPainting(form, both));
    }
}

} // namespace
