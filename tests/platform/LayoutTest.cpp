// The layout reader: every way a layout can miss its form class stops with the file, the line and
// the name; a layout that fits builds the form and runs its creation handler.

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "Unscaled.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The form class that the layouts below are measured against. It offers three fields and two
// handlers by name; a layout that names anything else, or leaves a field out, has to be refused.
class TLayoutForm : public TForm {
public:
    using TForm::TForm;
    // Has to equal the class in the layout's header line: a header saying TForm1 is refused. The
    // messages about missing fields and handlers carry this name too.
    const char* ClassName() const override { return "TLayoutForm"; }

    // Null until a layout fills them through Bindings. The pointer's type counts as well as its
    // name: a layout that declares Label1 as a TShape is refused.
    TButton* Button1 = nullptr;
    TLabel* Label1 = nullptr;
    TShape* Shape1 = nullptr;
    // A count and not a flag, so that a creation handler run twice would show as 2.
    int created = 0;
    int clicked = 0;

    void FormCreate(TObject*) { ++created; }
    // Has to be bound for the good layout's OnClick to find a handler of that name.
    void Button1Click(TObject*) { ++clicked; }

protected:
    // Create is given no text, so this is the name it reports when no such layout is built in.
    // CreateFromText gets the name for its messages as an argument.
    std::string LayoutName() const override { return "Layout.form"; }
    FormBindings Bindings() override
    {
        // Fields come first, handlers second. The quoted names are what a layout is matched
        // against, so renaming a member here without its string, or the string without the
        // layouts, breaks the match.
        return {{Field("Button1", Button1), Field("Label1", Label1), Field("Shape1", Shape1)},
                {Handler("FormCreate", this, &TLayoutForm::FormCreate),
                 Handler("Button1Click", this, &TLayoutForm::Button1Click)}};
    }
};

// Fits TLayoutForm; each bad case below differs from it in one place.
const char* const GoodLayout = R"(object Form1: TLayoutForm
  Caption = 'Proef'
  OnCreate = FormCreate
  object Button1: TButton
    Left = 8
    OnClick = Button1Click
  end
  object Label1: TLabel
    Caption = 'Hallo'
  end
  object Shape1: TShape
    Brush.Color = clRed
  end
end
)";

TEST(Layout, AFittingLayoutBuildsTheFormAndRunsItsCreationHandler)
{
    // Declared before the form and so destroyed after it: it is still there while the form is
    // being taken down.
    DialogRecorder dialogs;
    TLayoutForm form(nullptr);
    // The check on Left expects the 8 exactly as the layout writes it, so the layout must not be
    // scaled to the desktop's text height.
    form.CreateFromText(Unscaled(GoodLayout), "Layout.form");
    // The form is never shown in this test, so the handler has to run within CreateFromText
    // itself.
    EXPECT_EQ(form.created, 1);
    EXPECT_EQ(form.Caption.Get(), "Proef");
    EXPECT_EQ(form.Button1->Left.Get(), 8);
    EXPECT_EQ(form.Label1->Caption.Get(), "Hallo");
    // A dotted property name in the layout reaches the property inside the brush.
    EXPECT_EQ(form.Shape1->Brush.Color.Get(), clRed);
    EXPECT_TRUE(dialogs.Journal.empty());
}

struct BadLayout {
    const char* what;
    std::string layout;
    // The whole message, not a part of it. A value that cannot be read at all, such as 12px or an
    // unclosed quote, is reported as Button1.Top with the raw text; one that reads but does not
    // suit the property, such as abc for Left, is reported with what is needed.
    std::string message;
};

TEST(Layout, EveryMismatchNamesTheFileTheLineAndTheName)
{
    // Many of these layouts also lack controls the class has fields for, yet the expected message
    // is about the other mistake. Fields left unfilled may therefore be reported only once the
    // text has been read to its end; checking them earlier would change these messages.
    const BadLayout cases[] = {
        {"a control the class has no field for",
         "object Form1: TLayoutForm\n"
         "  object Button1: TButton\n  end\n"
         "  object Label1: TLabel\n  end\n"
         "  object Shape1: TShape\n  end\n"
         "  object Button2: TButton\n  end\n"
         "end\n",
         "Layout.form:8: TLayoutForm has no field 'Button2'"},
        {"a field the layout never fills",
         "object Form1: TLayoutForm\n"
         "  object Button1: TButton\n  end\n"
         "  object Label1: TLabel\n  end\n"
         "end\n",
         "Layout.form:1: the field 'Shape1' of TLayoutForm is not in the layout"},
        {"an unknown class",
         "object Form1: TLayoutForm\n"
         "  object Button1: TButton\n  end\n"
         "  object Label1: TLabel\n  end\n"
         "  object Shape1: TPanel\n  end\n"
         "end\n",
         "Layout.form:6: Shape1: unknown class 'TPanel'"},
        {"a property the control does not have",
         "object Form1: TLayoutForm\n"
         "  object Button1: TButton\n  end\n"
         "  object Label1: TLabel\n  end\n"
         "  object Shape1: TShape\n"
         "    Caption = 'rond'\n"
         "  end\n"
         "end\n",
         "Layout.form:7: Shape1 (TShape): unknown property 'Caption'"},
        {"a font on a control without one",
         "object Form1: TLayoutForm\n"
         "  object Button1: TButton\n  end\n"
         "  object Label1: TLabel\n  end\n"
         "  object Shape1: TShape\n"
         "    Font.Name = 'Arial'\n"
         "  end\n"
         "end\n",
         "Layout.form:7: Shape1 (TShape): unknown property 'Font.Name'"},
        {"a misspelt font property on a control that has a font",
         "object Form1: TLayoutForm\n"
         "  object Button1: TButton\n  end\n"
         "  object Label1: TLabel\n"
         "    Font.Heigth = -11\n"
         "  end\n"
         "end\n",
         "Layout.form:5: Label1 (TLabel): unknown property 'Font.Heigth'"},
        {"an unknown property of the form",
         "object Form1: TLayoutForm\n"
         "  BorderIcons = []\n"
         "  object Button1: TButton\n  end\n"
         "end\n",
         "Layout.form:2: Form1 (TLayoutForm): unknown property 'BorderIcons'"},
        {"a word where a number belongs",
         "object Form1: TLayoutForm\n"
         "  object Button1: TButton\n"
         "    Left = abc\n"
         "  end\n"
         "end\n",
         "Layout.form:3: Button1 (TButton): malformed value in 'Left' = abc: a whole number from -100000 to "
         "100000 is needed"},
        {"a number with trailing text",
         "object Form1: TLayoutForm\n"
         "  object Button1: TButton\n"
         "    Top = 12px\n"
         "  end\n"
         "end\n",
         "Layout.form:3: Button1.Top: malformed value '12px'"},
        {"a number out of its range",
         "object Form1: TLayoutForm\n"
         "  AlphaBlendValue = 256\n"
         "end\n",
         "Layout.form:2: Form1 (TLayoutForm): malformed value in 'AlphaBlendValue' = 256: a whole number from 0 "
         "to 255 is needed"},
        {"neither True nor False",
         "object Form1: TLayoutForm\n"
         "  object Button1: TButton\n"
         "    Visible = Maybe\n"
         "  end\n"
         "end\n",
         "Layout.form:3: Button1 (TButton): malformed value in 'Visible' = Maybe: True or False is needed"},
        {"an unterminated string",
         "object Form1: TLayoutForm\n"
         "  object Button1: TButton\n  end\n"
         "  object Label1: TLabel\n"
         "    Caption = 'Speler\n"
         "  end\n"
         "end\n",
         "Layout.form:5: Label1.Caption: malformed value ''Speler'"},
        {"a name where a string belongs",
         "object Form1: TLayoutForm\n"
         "  object Button1: TButton\n"
         "    Caption = Speler\n"
         "  end\n"
         "end\n",
         "Layout.form:3: Button1 (TButton): malformed value in 'Caption' = Speler: a quoted text is needed"},
        {"an unknown colour",
         "object Form1: TLayoutForm\n"
         "  Color = clPurple\n"
         "end\n",
         "Layout.form:2: Form1 (TLayoutForm): malformed value in 'Color' = clPurple: a colour is needed"},
        {"an unknown shape",
         "object Form1: TLayoutForm\n"
         "  object Button1: TButton\n  end\n"
         "  object Label1: TLabel\n  end\n"
         "  object Shape1: TShape\n"
         "    Shape = stStar\n"
         "  end\n"
         "end\n",
         "Layout.form:7: Shape1 (TShape): malformed value in 'Shape' = stStar: unknown name"},
        {"an unknown font style",
         "object Form1: TLayoutForm\n"
         "  Font.Style = [fsBold, fsShadow]\n"
         "end\n",
         "Layout.form:2: Form1 (TLayoutForm): malformed value in 'Font.Style' = [fsBold, fsShadow]: unknown font "
         "style 'fsShadow'"},
        {"a handler the class lacks",
         "object Form1: TLayoutForm\n"
         "  object Button1: TButton\n"
         "    OnClick = Button2Click\n"
         "  end\n"
         "end\n",
         "Layout.form:3: Button1 (TButton): TLayoutForm has no handler 'Button2Click'"},
        {"a creation handler the class lacks",
         "object Form1: TLayoutForm\n"
         "  OnCreate = FormShow\n"
         "end\n",
         "Layout.form:2: Form1 (TLayoutForm): TLayoutForm has no handler 'FormShow'"},
        {"an event on a control that has none",
         "object Form1: TLayoutForm\n"
         "  object Button1: TButton\n  end\n"
         "  object Label1: TLabel\n"
         "    OnClick = Button1Click\n"
         "  end\n"
         "end\n",
         "Layout.form:5: Label1 (TLabel): unknown property 'OnClick'"},
        {"the last 'end' missing",
         "object Form1: TLayoutForm\n"
         "  object Button1: TButton\n  end\n"
         "  object Label1: TLabel\n  end\n"
         "  object Shape1: TShape\n  end\n",
         "Layout.form:1: Form1: 'object' without its 'end'"},
        {"a control's 'end' missing",
         "object Form1: TLayoutForm\n"
         "  object Button1: TButton\n"
         "end\n",
         "Layout.form:1: Form1: 'object' without its 'end'"},
        {"a control inside a control",
         "object Form1: TLayoutForm\n"
         "  object Button1: TButton\n"
         "    object Label1: TLabel\n    end\n"
         "  end\n"
         "end\n",
         "Layout.form:3: Button1 (TButton) cannot hold other controls"},
        {"two controls of one name",
         "object Form1: TLayoutForm\n"
         "  object Button1: TButton\n  end\n"
         "  object Label1: TLabel\n  end\n"
         "  object Label1: TLabel\n  end\n"
         "  object Shape1: TShape\n  end\n"
         "end\n",
         "Layout.form:6: a second control named 'Label1'"},
        {"a field of another class",
         "object Form1: TLayoutForm\n"
         "  object Button1: TButton\n  end\n"
         "  object Label1: TShape\n  end\n"
         "  object Shape1: TShape\n  end\n"
         "end\n",
         "Layout.form:4: the field 'Label1' of TLayoutForm cannot hold a TShape"},
        {"a layout of another form class",
         "object Form1: TForm1\n"
         "  object Button1: TButton\n  end\n"
         "  object Label1: TLabel\n  end\n"
         "  object Shape1: TShape\n  end\n"
         "end\n",
         "Layout.form:1: the layout describes TForm1, not TLayoutForm"},
        {"a line that is no assignment",
         "object Form1: TLayoutForm\n"
         "\n"
         "  Caption 'Proef'\n"
         "end\n",
         "Layout.form:3: Form1: expected 'Property = Value', found 'Caption 'Proef''"},
        {"a header without a class",
         "object Form1\n"
         "end\n",
         "Layout.form:1: expected 'object Name: TClass', found 'object Form1'"},
        {"text after the last 'end'",
         "object Form1: TLayoutForm\n"
         "end\n"
         "end\n",
         "Layout.form:3: unexpected text after the last 'end': 'end'"},
        {"nothing at all", "\n\n", "Layout.form:3: the layout is empty"},
    };
    for (const BadLayout& c : cases) {
        SCOPED_TRACE(c.what);
        // A new recorder and form for each case, so that nothing from one layout is left for the
        // next.
        DialogRecorder dialogs;
        TLayoutForm form(nullptr);
        try {
            // Passed without Unscaled, because the expected messages count lines: a TextHeight
            // line put in after the header would move the later ones down by one.
            form.CreateFromText(c.layout, "Layout.form");
            // Records the failure without leaving the test, so the checks below and the remaining
            // cases still run.
            ADD_FAILURE() << "the layout was accepted";
        } catch (const ELayoutError& error) {
            // Compared in full, so a change of wording in the reader has to be made in the table
            // as well.
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        // The form was never finished: no handler ran and no window was made.
        EXPECT_EQ(form.created, 0);
        EXPECT_EQ(form.Window(), nullptr);
        // The mistake reaches the caller as an exception alone; a message box shown on the way
        // would be in the journal.
        EXPECT_TRUE(dialogs.Journal.empty());
    }
}

// The message has the file's name but no line number, since there is no text in which to point at
// a line.
TEST(Layout, ALayoutNotBuiltIntoTheProgramIsAnErrorNamingIt)
{
    TLayoutForm form(nullptr);
    try {
        form.Create();
        ADD_FAILURE() << "a layout was found";
    } catch (const ELayoutError& error) {
        EXPECT_EQ(std::string(error.what()), "Layout.form: the layout is not built into the program");
    }
}

// Strings as the layout writes them: doubled quotes, character codes, pieces joined.
TEST(Layout, QuotedTextsReadAsWritten)
{
    // The first text is put in the layout as it stands, the second is the bytes the caption must
    // then hold. 'a'#13'b' is three pieces joined into a, byte 13 and b; the '==' case shows that
    // an equals sign inside quotes does not split the assignment again.
    const std::pair<std::string, std::string> cases[] = {
        {"'Speler 1'", "Speler 1"},
        {"'it''s'", "it's"},
        {"''", ""},
        {"'a'#13'b'", "a\rb"},
        {"#72#105", "Hi"},
        {"'caf'#233", "caf\xE9"},  // a byte of the layout's single-byte text, shown by DisplayText
        {"'=='", "=="},
    };
    for (const auto& [written, read] : cases) {
        SCOPED_TRACE(written);
        DialogRecorder dialogs;
        TLayoutForm form(nullptr);
        // The other two controls are there because a layout that leaves a field unfilled is
        // refused. Nothing is caught here, so a text the reader rejects fails the test.
        form.CreateFromText("object Form1: TLayoutForm\n"
                            "  object Button1: TButton\n    Caption = " + written + "\n  end\n"
                            "  object Label1: TLabel\n  end\n"
                            "  object Shape1: TShape\n  end\n"
                            "end\n",
                            "Layout.form");
        // The caption keeps the raw bytes: #233 is still the single byte E9 here, not its two-byte
        // UTF-8 form.
        EXPECT_EQ(form.Button1->Caption.Get(), read);
    }
}

} // namespace
