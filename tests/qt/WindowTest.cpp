// The window's behaviour around its controls: the scroll range and its scroll bars, entry boxes
// and buttons that follow their properties, labels that size themselves, and the layout's scaling.
// The keyboard (the first focus, Tab, keys that press nothing) is the backend contract's.

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "FormFixture.h"
#include "QtKeys.h"
#include "StdCtrls.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// ---- scrolling ----

class TScrollForm : public TForm {
public:
    using TForm::TForm;
    const char* ClassName() const override { return "TScrollForm"; }
    TEdit* Edit1 = nullptr;
    TShape* Shape1 = nullptr;
    TShape* Shape2 = nullptr;
    TButton* Button1 = nullptr;

protected:
    std::string LayoutName() const override { return "Scroll.form"; }
    FormBindings Bindings() override
    {
        return {{Field("Edit1", Edit1), Field("Shape1", Shape1), Field("Shape2", Shape2), Field("Button1", Button1)},
                {}};
    }
};

// The visible controls reach 365 to the right and 115 down; the hidden ones much further.
const char* const ScrollLayout = R"(object Form1: TScrollForm
  Width = 216
  Height = 339
  object Edit1: TEdit
    Left = 10
    Top = 10
    Width = 100
    Height = 21
  end
  object Shape1: TShape
    Left = 300
    Top = 50
    Width = 65
    Height = 65
  end
  object Shape2: TShape
    Left = 900
    Top = 900
    Width = 10
    Height = 10
    Visible = False
  end
  object Button1: TButton
    Left = 700
    Top = 600
    Width = 75
    Height = 25
    Visible = False
  end
end
)";

TEST(Scrolling, TheRangeIsTheFarthestEdgeOfTheVisibleControls)
{
    // Declared before the form, so it is destroyed after it and is there for the form's whole
    // life.
    DialogRecorder dialogs;
    TScrollForm form(nullptr);
    form.CreateFromText(Unscaled(ScrollLayout), "Scroll.form");
    // Shape1 sets both edges: 300 + 65 = 365 and 50 + 65 = 115. Were hidden controls counted,
    // Shape2 would make both 910.
    EXPECT_EQ(form.HorzScrollRange(), 365);
    EXPECT_EQ(form.VertScrollRange(), 115);
    // The surface takes the size of the range, not of the window, which is only 216 wide. This
    // holds straight after creation, before the form is shown.
    EXPECT_EQ(WindowOf(form)->surface()->size(), QSize(365, 115));
}

// ---- entry boxes and buttons ----

class TControlsForm : public TForm {
public:
    using TForm::TForm;
    const char* ClassName() const override { return "TControlsForm"; }
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TMemo* Memo1 = nullptr;
    // The handlers' names in the order they ran; comparing the whole list also catches a press
    // that is handled twice.
    std::vector<std::string> clicks;
    void Button1Click(TObject*) { clicks.push_back("Button1"); }
    void Button2Click(TObject*) { clicks.push_back("Button2"); }

protected:
    std::string LayoutName() const override { return "Controls.form"; }
    FormBindings Bindings() override
    {
        // The first list ties the layout's objects to the fields, the second ties the names after
        // OnClick to methods of this form. Both go by name, so renaming one in the layout means
        // renaming it here.
        return {{Field("Edit1", Edit1), Field("Edit2", Edit2), Field("Button1", Button1), Field("Button2", Button2),
                 Field("Memo1", Memo1)},
                {Handler("Button1Click", this, &TControlsForm::Button1Click),
                 Handler("Button2Click", this, &TControlsForm::Button2Click)}};
    }
};

const char* const ControlsLayout = R"(object Form1: TControlsForm
  Width = 516
  Height = 339
  object Edit1: TEdit
    Left = 10
    Top = 10
    Width = 100
    Height = 21
    TabOrder = 3
  end
  object Button1: TButton
    Left = 10
    Top = 40
    Width = 75
    Height = 25
    Caption = 'Een'
    Enabled = False
    TabOrder = 0
    OnClick = Button1Click
  end
  object Button2: TButton
    Left = 100
    Top = 40
    Width = 75
    Height = 25
    Caption = 'Twee'
    TabOrder = 4
    OnClick = Button2Click
  end
  object Memo1: TMemo
    Left = 200
    Top = 10
    Width = 185
    Height = 100
    TabOrder = 1
  end
  object Edit2: TEdit
    Left = 10
    Top = 80
    Width = 100
    Height = 21
    TabOrder = 2
    Visible = False
  end
end
)";

// Sends the key straight to the widget and then turns the event loop, so that whatever the key
// posted has run before the caller checks anything.
void SendKey(QWidget* widget, int key, const QString& text = {})
{
    SendRealKey(widget, key, text);
    ProcessEvents();
}

// What the player types is the entry box's Text, and the program's changes reach the widgets.
TEST(Controls, EntryBoxesAndButtonsFollowTheirProperties)
{
    DialogRecorder dialogs;
    TControlsForm form(nullptr);
    form.CreateFromText(Unscaled(ControlsLayout), "Controls.form");
    form.Show();
    ProcessEvents();
    auto* edit = static_cast<QLineEdit*>(WidgetOf(form.Edit1));
    auto* button = static_cast<QPushButton*>(WidgetOf(form.Button2));

    edit->setFocus(Qt::TabFocusReason);
    SendKey(edit, Qt::Key_7, QStringLiteral("7"));
    // The text decides what is typed, not the key code: Key_E carries U+00E9 here, which Text must
    // return as the two UTF-8 bytes C3 A9.
    SendKey(edit, Qt::Key_E, QString(QChar(0xE9)));
    EXPECT_EQ(form.Edit1->Text.Get(), "7\xC3\xA9");
    form.Edit1->Text = "";
    // No events are processed between the assignment and this check, so a change of Text has to
    // reach the widget at once.
    EXPECT_EQ(edit->text(), QString());
    form.Edit1->Text = "3";
    EXPECT_EQ(edit->text(), QStringLiteral("3"));
    form.Edit1->Clear();
    EXPECT_EQ(form.Edit1->Text.Get(), "");
    EXPECT_EQ(edit->text(), QString());

    form.Edit1->Enabled = false;
    form.Button2->Enabled = false;
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    // Qt ignores click() on a disabled button, so the handler must not run.
    button->click();
    EXPECT_TRUE(form.clicks.empty());
    form.Button2->Enabled = true;
    form.Button2->Caption = "Drie";
    EXPECT_EQ(button->text(), QStringLiteral("Drie"));
    button->click();
    // One entry only: the press made while the button was disabled was dropped, not kept for
    // later.
    EXPECT_EQ(form.clicks, std::vector<std::string>{"Button2"});
}

// ---- labels ----

class TLabelForm : public TForm {
public:
    using TForm::TForm;
    const char* ClassName() const override { return "TLabelForm"; }
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;

protected:
    std::string LayoutName() const override { return "Label.form"; }
    FormBindings Bindings() override
    {
        return {{Field("Label1", Label1), Field("Label2", Label2), Field("Label3", Label3), Field("Label4", Label4)}, {}};
    }
};

// The layout's sizes are wrong on purpose: a label that sizes itself ignores them.
const char* const LabelLayout = R"(object Form1: TLabelForm
  Width = 416
  Height = 239
  Color = clWhite
  object Label1: TLabel
    Left = 10
    Top = 10
    Width = 500
    Height = 200
    Caption = 'W'
  end
  object Label2: TLabel
    Left = 10
    Top = 40
    Width = 1
    Height = 1
    Caption = 'WWWW'
  end
  object Label3: TLabel
    Left = 10
    Top = 70
    Width = 7
    Height = 9
    AutoSize = False
    Caption = 'WWWW'
  end
  object Label4: TLabel
    Left = 10
    Top = 100
    Caption = 'WWWW'
    Font.Height = -24
    ParentFont = False
  end
end
)";

// The smallest box around every pixel of the area that is not the background.
QRect InkIn(const QImage& image, const QRect& area, const QColor& background)
{
    // Starts as a null rectangle, which a union ignores, so the first differing pixel sets the box
    // and an area without ink returns an empty one. The loops include right() and bottom(), since
    // QRect counts those as the last column and row inside.
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) != background)
                found |= QRect(x, y, 1, 1);
    return found;
}

TEST(Labels, SizeThemselvesToTheirCaptionAndFont)
{
    DialogRecorder dialogs;
    TLabelForm form(nullptr);
    form.CreateFromText(Unscaled(LabelLayout), "Label.form");
    form.Show();
    ProcessEvents();

    const int one = form.Label1->Width;
    EXPECT_GT(one, 0);
    // Far below the 500 in the layout, so a width that was merely kept would fail.
    EXPECT_LT(one, 30);
    // Four letters may differ from four times one letter by 4 pixels: with a W of 10, anything
    // from 36 to 44 passes.
    EXPECT_GE(form.Label2->Width.Get(), 4 * one - 4);
    EXPECT_LE(form.Label2->Width.Get(), 4 * one + 4);
    EXPECT_EQ(form.Label1->Height.Get(), form.Label2->Height.Get());
    // The height follows the font alone, not the caption's length.
    EXPECT_EQ(form.Label1->Height.Get(), ActualTextHeight());
    EXPECT_GT(form.Label4->Width.Get(), form.Label2->Width.Get());
    EXPECT_GT(form.Label4->Height.Get(), form.Label2->Height.Get());
    // One that does not size itself keeps the layout's size.
    EXPECT_EQ(form.Label3->Width.Get(), 7);
    EXPECT_EQ(form.Label3->Height.Get(), 9);

    // The text fills its box from side to side, and nothing of it lies outside.
    const QImage image = GrabSurface(form);
    const QRect box(form.Label2->Left, form.Label2->Top, form.Label2->Width, form.Label2->Height);
    // The area is 5 pixels wider on each side, so that ink outside the label is found too. It must
    // stay clear of the neighbours: it starts at row 35, so Label1, which begins at row 10, has to
    // end above that.
    const QRect ink = InkIn(image, box.adjusted(-5, -5, 5, 5), Rgb(clWhite));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(box.contains(ink));
    // For a box covering columns 10 to 49, the ink must start at 10 or 11 and end at 47 or later.
    EXPECT_LE(ink.left() - box.left(), 1);
    EXPECT_LE(box.right() - ink.right(), 2);

    // A new caption sizes it again.
    form.Label1->Caption = "WWWW";
    EXPECT_EQ(form.Label1->Width.Get(), form.Label2->Width.Get());
    form.Label1->Caption = "";
    // An empty caption takes no width but keeps the height of a line.
    EXPECT_EQ(form.Label1->Width.Get(), 0);
    EXPECT_EQ(form.Label1->Height.Get(), ActualTextHeight());
}

// ---- scaling ----

class TGridForm : public TForm {
public:
    using TForm::TForm;
    const char* ClassName() const override { return "TGridForm"; }
    std::array<TShape*, 7> cells{};

protected:
    std::string LayoutName() const override { return "Grid.form"; }
    FormBindings Bindings() override
    {
        FormBindings bindings;
        // Shape1 goes to cells[0] and so on up to Shape7; the names must match those GridLayout
        // writes.
        for (std::size_t i = 0; i < cells.size(); ++i)
            bindings.fields.push_back(Field("Shape" + std::to_string(i + 1), cells[i]));
        return bindings;
    }
};

// Seven board cells on a diagonal, each sharing its right column and bottom row with the next
// one's left column and top row, as the board's neighbours do.
std::string GridLayout(int textHeight)
{
    std::string layout = "object Form1: TGridForm\n  TextHeight = " + std::to_string(textHeight) + "\n";
    // The step is 64 and the size 65, so the first cell covers 216 to 280 and the second starts at
    // 280. These numbers are the same for every text height; only the TextHeight line differs.
    for (int k = 0; k < 7; ++k)
        layout += "  object Shape" + std::to_string(k + 1) + ": TShape\n    Left = " + std::to_string(216 + 64 * k) +
                  "\n    Top = " + std::to_string(160 + 64 * k) + "\n    Width = 65\n    Height = 65\n  end\n";
    return layout + "end\n";
}

TEST(Scaling, TheLayoutFollowsTheActualTextHeightAndNeighboursKeepTheirSharedOutline)
{
    const int actual = ActualTextHeight();
    // The actual height depends on the machine's font, so the cases are built around it. With 16
    // they are 16, 13, 15, 17, 32 and 10, which gives scales from 0.5 to 1.6.
    for (int designed : {actual, 13, actual - 1, actual + 1, 2 * actual, (actual * 2) / 3}) {
        SCOPED_TRACE("designed for a text height of " + std::to_string(designed) + ", actual " +
                     std::to_string(actual));
        DialogRecorder dialogs;
        TGridForm form(nullptr);
        form.CreateFromText(GridLayout(designed), "Grid.form");
        const double scale = static_cast<double>(actual) / designed;
        for (std::size_t k = 0; k < form.cells.size(); ++k) {
            const TShape& cell = *form.cells[k];
            SCOPED_TRACE("Shape" + std::to_string(k + 1));
            // A scaled edge is rarely whole, so each value may be up to one pixel off.
            EXPECT_NEAR(cell.Left, (216 + 64 * k) * scale, 1.0);
            EXPECT_NEAR(cell.Top, (160 + 64 * k) * scale, 1.0);
            EXPECT_NEAR(cell.Width, 65 * scale, 1.0);
            EXPECT_NEAR(cell.Height, 65 * scale, 1.0);
            if (k + 1 < form.cells.size()) {
                // This one is exact. Designed for 15 with an actual 16, the lefts 216 and 280
                // scale to 230.4 and 298.67. Rounded to 230 and 299, they need a width of 70,
                // while 65 scaled and rounded by itself gives 69 and would end one column short of
                // the neighbour.
                EXPECT_EQ(cell.Left + cell.Width - 1, form.cells[k + 1]->Left.Get());
                EXPECT_EQ(cell.Top + cell.Height - 1, form.cells[k + 1]->Top.Get());
            }
        }
        // At a scale of 1 nothing may move, so the tolerance is dropped.
        if (designed == actual) {
            EXPECT_EQ(form.cells[0]->Left.Get(), 216);
            EXPECT_EQ(form.cells[0]->Width.Get(), 65);
        }
    }
}

} // namespace
