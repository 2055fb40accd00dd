// The window's layout read back through the form and compared with the values the game's window
// must have, written out here from the window's design rather than from the layout file.

#include "WindowFixture.h"

#include "BackendTypes.h"
#include "BuiltInLayouts.h"

#include <cmath>
#include <optional>

using namespace windowtest;

namespace {

// A plain copy of the five font properties the tests look at. The defaulted comparison lets one
// EXPECT_EQ check all of them at once.
struct Font {
    std::string name;
    int height;
    TColor color;
    TFontStyles style;
    int charset;
    friend bool operator==(const Font&, const Font&) = default;
};

// The style field holds a set, so the single style is cast to the set type; a font with no style
// is written as 0 in the same field.
constexpr TFontStyles Bold = static_cast<TFontStyles>(TFontStyle::fsBold);
const Font WindowFont{"MS Sans Serif", -11, clWindowText, 0, DEFAULT_CHARSET};
const Font NumberFont{"MS Sans Serif", -24, clLime, Bold, DEFAULT_CHARSET};
const Font ButtonFont{"MS Sans Serif", -16, clWindowText, Bold, DEFAULT_CHARSET};
const Font DiscFont{"Arial Black", -32, clWindowText, Bold, ANSI_CHARSET};

constexpr int AutoSize = -1;  // a label's size follows its caption
// Unlike AutoSize this is no marker: it is compared with the TabOrder read from the control, so a
// label or shape must really report -1.
constexpr int NoTab = -1;

// One control, either as the design wants it or as ReadBack found it. ReadBack leaves ownFont and
// color empty, so these two are compared separately and not through Describe.
struct ControlRow {
    std::string name;
    std::string kind;
    int left, top, width, height;
    std::string caption;
    std::optional<Font> ownFont;   // none: the window's font
    std::optional<TColor> color;   // the colour it shows (a label's after ParentColor), where it has one
    int tabOrder;
    bool visible;
};

// Returns the rows in the order the form creates its controls, which is itself under test. That is
// why the column numbers and the cells come in two runs each, with buttons and media players
// between them; regrouping the rows would break the order check.
std::vector<ControlRow> ExpectedControls()
{
    const Font red{"MS Sans Serif", -16, clRed, Bold, DEFAULT_CHARSET};
    const Font heading{"Arial Black", -24, clLime, Bold, ANSI_CHARSET};
    std::vector<ControlRow> rows = {
        {"Memo1", "TMemo", 864, 160, 185, 297, "", std::nullopt, clWindow, 0, true},
        {"Label1", "TLabel", 304, 16, AutoSize, AutoSize, "TORNAKEL!!!", heading, clHotLight, NoTab, true},
        {"Edit1", "TEdit", 48, 160, 121, 21, "", std::nullopt, clWindow, 1, true},
        {"Edit2", "TEdit", 712, 160, 121, 21, "", std::nullopt, clWindow, 2, true},
        {"Button1", "TButton", 64, 216, 89, 25, "Speler 1", red, std::nullopt, 3, true},
        {"Button2", "TButton", 728, 216, 91, 25, "Speler 2", ButtonFont, std::nullopt, 4, true},
    };
    // The names run one ahead of the columns because Label1 is the heading: column 1 is Label2 at
    // left 240, column 7 is Label8 at 240 + 64 * 6 = 624.
    auto number = [&](int column) {
        rows.push_back({"Label" + std::to_string(column + 1), "TLabel", 240 + 64 * (column - 1), 128, AutoSize,
                        AutoSize, std::to_string(column), NumberFont, clHotLight, NoTab, true});
    };
    // Shapes are numbered down each column, six to a column, while Board is indexed along the
    // rows. Shape17 gives row 16 % 6 + 1 = 5 and column 16 / 6 + 1 = 3, so it stands at left 344,
    // top 416. Cells are 65 wide but 64 apart, so neighbours share a one-pixel border.
    auto cell = [&](int n) {
        const int row = (n - 1) % 6 + 1, column = (n - 1) / 6 + 1;
        rows.push_back({"Shape" + std::to_string(n), "TShape", 216 + 64 * (column - 1), 160 + 64 * (row - 1), 65, 65,
                        "", std::nullopt, std::nullopt, NoTab, true});
    };
    for (int column = 1; column <= 4; ++column)
        number(column);
    rows.push_back({"Button3", "TButton", 376, 64, 137, 33, "Spel opnieuw", ButtonFont, std::nullopt, 5, true});
    for (int n = 1; n <= 16; ++n)
        cell(n);
    // Hidden, yet it still takes tab order 6, so the buttons created after it go on from 7.
    rows.push_back({"MediaPlayer1", "TMediaPlayer", 768, -8, 253, 30, "", std::nullopt, std::nullopt, 6, false});
    rows.push_back({"Button4", "TButton", 320, 552, 257, 25, "Wil je naar muziek luisteren tijdens het spel?",
                    std::nullopt, std::nullopt, 7, true});
    for (int n = 17; n <= 42; ++n)
        cell(n);
    for (int column = 5; column <= 7; ++column)
        number(column);
    rows.push_back({"MediaPlayer2", "TMediaPlayer", 776, 24, 253, 30, "", std::nullopt, std::nullopt, 8, false});
    rows.push_back({"Button5", "TButton", 376, 584, 129, 25, "Stoppen met musiek?", std::nullopt, std::nullopt, 9, true});
    rows.push_back({"Shape43", "TShape", 72, 56, 65, 65, "", std::nullopt, std::nullopt, NoTab, true});
    rows.push_back({"Shape44", "TShape", 736, 56, 65, 65, "", std::nullopt, std::nullopt, NoTab, true});
    // The labels on the discs have a colour of their own, equal to the disc's brush. They are not
    // transparent, so with the window's colour their background would show as a box on the disc.
    rows.push_back({"Label9", "TLabel", 92, 64, AutoSize, AutoSize, "1", DiscFont, clRed, NoTab, true});
    rows.push_back({"Label10", "TLabel", 758, 64, AutoSize, AutoSize, "2", DiscFont, clYellow, NoTab, true});
    return rows;
}

// GoogleTest finds this overload by the argument's type and uses it in failure messages. The
// colour is printed in hexadecimal, and the stream must go back to decimal or the style and
// charset would come out in hexadecimal too.
void PrintTo(const Font& font, std::ostream* out)
{
    *out << font.name << " " << font.height << " colour " << std::hex << font.color << std::dec << " style "
         << int(font.style) << " charset " << font.charset;
}

Font FontOf(const TFont& font)
{
    return {font.Name, font.Height, font.Color, font.Style, font.Charset};
}

// Rows are compared as text, so a failure shows the whole row at once. Button3 reads "Button3
// TButton (376,64 137x33) 'Spel opnieuw' tab 5". Font and colour are left out, since ReadBack does
// not fill them in.
std::string Describe(const ControlRow& row)
{
    return row.name + " " + row.kind + " (" + std::to_string(row.left) + "," + std::to_string(row.top) + " " +
           std::to_string(row.width) + "x" + std::to_string(row.height) + ") '" + row.caption + "' tab " +
           std::to_string(row.tabOrder) + (row.visible ? "" : " hidden");
}

// With autoSize set, the measured width and height give way to the AutoSize marker, so that a
// label's row matches whatever size the desktop's fonts give its caption.
ControlRow ReadBack(const TControl& control, bool autoSize)
{
    return {control.Name,    control.ClassName(),
            control.Left,    control.Top,
            autoSize ? AutoSize : control.Width.Get(), autoSize ? AutoSize : control.Height.Get(),
            control.Caption, std::nullopt,
            std::nullopt,    control.TabOrder,
            control.Visible};
}

// Inside the circle that fills a 65-pixel box.
bool InsideDisc(const TControl& disc, int x, int y)
{
    // The centre lies half a box in from the left and top: for Shape43 at (72, 56) it is (104.5,
    // 88.5). Label9's corner at (92, 64) is about 27.5 away, within the radius of 32.5; a point
    // exactly on the circle counts as inside.
    const double centreX = disc.Left + 32.5, centreY = disc.Top + 32.5;
    return std::hypot(x - centreX, y - centreY) <= 32.5;
}

} // namespace

TEST_F(WindowTest, WindowPropertiesAreThoseOfTheDesign)
{
    EXPECT_EQ(Form1->Name, "Form1");
    EXPECT_STREQ(Form1->ClassName(), "TForm1");
    EXPECT_EQ(Form1->Caption.Get(), "Form1");
    EXPECT_EQ(std::vector<int>({Form1->Left, Form1->Top, Form1->Width, Form1->Height}),
              std::vector<int>({-57, 427, 977, 681}));
    EXPECT_EQ(Form1->Color.Get(), clHotLight);
    EXPECT_EQ(FontOf(Form1->Font), WindowFont);
    // Blending is switched on, but at 255 the window is fully opaque. Likewise the transparent
    // colour below has a value while the feature itself is off.
    EXPECT_TRUE(Form1->AlphaBlend);
    EXPECT_EQ(Form1->AlphaBlendValue.Get(), 255);
    EXPECT_EQ(Form1->TransparentColorValue.Get(), clMaroon);
    EXPECT_FALSE(Form1->TransparentColor);
    EXPECT_TRUE(Form1->KeyPreview);
    EXPECT_EQ(Form1->HelpType.Get(), THelpType::htKeyword);
    EXPECT_TRUE(Form1->OldCreateOrder);
    EXPECT_TRUE(Form1->AutoScroll);
    EXPECT_EQ(Form1->PixelsPerInch.Get(), 96);
    // After loading, this property holds the text height measured on this desktop, as the scaling
    // test below shows. At 13 the ratio is 1, which the literal pixel positions in the other tests
    // depend on.
    EXPECT_EQ(Form1->TextHeight.Get(), 13) << "the layout is shown at the pixels it was drawn in";
    // The scroll range reaches the memo's right edge and Button5's bottom edge; the hidden
    // media players do not count.
    EXPECT_EQ(Form1->HorzScrollRange(), 1049);
    // From the rows in ExpectedControls: the memo ends at 864 + 185 = 1049 and Button5 at 584 + 25
    // = 609.
    EXPECT_EQ(Form1->VertScrollRange(), 609);
}

// The layout was drawn where the window's face had text 13 pixels high. Where the face's text is
// another height, the whole window grows or shrinks by that height over 13: every place and size,
// every font, the frame's inside. Shown here with the window's face made larger, so that it holds
// on any desktop, whatever faces it has.
TEST_F(BareStartTest, AWindowFaceOfAnotherTextHeightScalesTheWholeLayoutByItsRatio)
{
    scratch_.CopyAssets();
    const std::string design = ReadLayoutResource("Unit1.form");
    // Returns a copy with the first match replaced and leaves design as it was, so both forms
    // below start from the same text. A pattern that is not found records a failure and gives the
    // design back unchanged.
    const auto replaced = [&design](const std::string& from, const std::string& to) {
        const std::size_t at = design.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? design : design.substr(0, at) + to + design.substr(at + from.size());
    };
    TFont face;
    face.Height = -11;
    // The height the design's font size really has on this desktop, which need not be 13. The
    // unscaled form is told this figure, so that its ratio comes out as 1.
    const int drawnFor = backend::Toolkit().MeasureText(ToFont(face), {}).height;
    face.Height = -15;
    const int actual = backend::Toolkit().MeasureText(ToFont(face), {}).height;
    // With a height of 13 the ratio would be 1 and the test would pass without any scaling. A
    // height of 18, for example, gives 18 / 13, or about 1.38, and moves the memo from 864 to
    // about 1196.
    ASSERT_NE(actual, 13) << "the larger face must have text of another height";
    const double ratio = actual / 13.0;

    // Plain values, so they outlive the form they were read from. The two flags choose which
    // checks apply: ownFont how the font height is judged, autoSize whether width and height are
    // compared.
    struct Placed {
        std::string name;
        int left, top, width, height, fontHeight;
        bool ownFont, autoSize;
    };
    const auto placesOf = [](const TForm& form) {
        std::vector<Placed> places;
        for (const TControl* control : form.Controls()) {
            // Null for anything but a label, which makes autoSize false for all other controls.
            const auto* label = dynamic_cast<const TLabel*>(control);
            places.push_back({control->Name, control->Left, control->Top, control->Width, control->Height,
                              control->EffectiveFont().Height, !control->ParentFont, label && label->AutoSize});
        }
        return places;
    };
    // The design as drawn: the layout told the text height it meets here, so nothing is scaled.
    std::vector<Placed> drawn;
    int drawnWidth = 0, drawnHeight = 0;
    {
        // This form lives only inside the block; the scaled one is made after it is gone, and what
        // is needed from it has been copied out.
        TForm1 form(nullptr);
        form.CreateFromText(replaced("  TextHeight = 13\n", "  TextHeight = " + std::to_string(drawnFor) + "\n"),
                            "Unit1.form");
        drawn = placesOf(form);
        drawnWidth = form.Width;
        drawnHeight = form.Height;
    }
    // Proves that the baseline was not scaled. If it had been, every product with ratio below
    // would start from wrong numbers, so the test stops here.
    ASSERT_EQ(drawnWidth, 977);
    ASSERT_EQ(drawn.front().left, 864) << "the memo where it was drawn";

    TForm1 form(nullptr);
    // The line break and exactly two spaces before the name pick the form's own font; a control's
    // font line, indented deeper, does not match.
    form.CreateFromText(replaced("\n  Font.Height = -11\n", "\n  Font.Height = -15\n"), "Unit1.form");
    EXPECT_EQ(form.TextHeight.Get(), actual);
    // The ratio is applied on top of the larger size: at a text height of 18, -15 becomes about
    // -20.8. The tolerance of 1.0, here and below, leaves room for rounding to whole pixels.
    EXPECT_NEAR(form.Font.Height.Get(), -15 * ratio, 1.0);
    // Only the inside of the window scales. The design's frame keeps its size, so it is taken off
    // both sides before comparing.
    EXPECT_NEAR(form.Width - backend::DesignFrameWidth, (drawnWidth - backend::DesignFrameWidth) * ratio, 1.0);
    EXPECT_NEAR(form.Height - backend::DesignFrameHeight, (drawnHeight - backend::DesignFrameHeight) * ratio, 1.0);
    const std::vector<Placed> scaled = placesOf(form);
    ASSERT_EQ(scaled.size(), drawn.size());
    // Both forms create their controls in the same order, so equal indexes mean the same control.
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Placed& was = drawn[i];
        const Placed& is = scaled[i];
        SCOPED_TRACE(was.name);
        EXPECT_NEAR(is.left, was.left * ratio, 1.0);
        EXPECT_NEAR(is.top, was.top * ratio, 1.0);
        // A label sized to its caption takes the size of its scaled text instead.
        if (!was.autoSize) {
            EXPECT_NEAR(is.width, was.width * ratio, 1.0);
            EXPECT_NEAR(is.height, was.height * ratio, 1.0);
        }
        // A control with its own font has that font scaled by the ratio. The others inherit the
        // form's font, so their height must equal it exactly, with no rounding allowance.
        if (was.ownFont)
            EXPECT_NEAR(is.fontHeight, was.fontHeight * ratio, 1.0);
        else
            EXPECT_EQ(is.fontHeight, form.Font.Height.Get());
        const TControl* control = form.FindControl(was.name);
        // Controls without a window of their own have no peer and are skipped.
        if (const backend::ControlPeer* peer = control->Peer()) {
            const backend::Rect place = probe::SurfacePlaceOf(*peer);
            EXPECT_EQ(std::vector<int>({place.left, place.top, place.width, place.height}),
                      std::vector<int>({is.left, is.top, is.width, is.height}))
                << "the control's own window where the control says";
        }
    }
}

TEST_F(WindowTest, EveryControlHasItsPlaceCaptionFontColourAndTabOrder)
{
    const std::vector<ControlRow> expected = ExpectedControls();
    // 44 shapes, 10 labels, 5 buttons, 2 entry boxes, 2 media players and the memo. The second
    // count guards the list in this file against a lost or doubled row.
    ASSERT_EQ(Form1->Controls().size(), 64u);
    ASSERT_EQ(expected.size(), 64u);

    // Made in this order, so labels and shapes are painted in it: the numbers over their discs.
    std::vector<std::string> order, expectedOrder;
    for (const TControl* control : Form1->Controls())
        order.push_back(control->Name);
    for (const ControlRow& row : expected)
        expectedOrder.push_back(row.name);
    EXPECT_EQ(order, expectedOrder);

    for (const ControlRow& want : expected) {
        SCOPED_TRACE(want.name);
        const TControl* control = Form1->FindControl(want.name);
        ASSERT_NE(control, nullptr);
        // The marker in the wanted width tells ReadBack to ignore the measured size. Those sizes
        // are checked in the next test instead.
        EXPECT_EQ(Describe(ReadBack(*control, want.width == AutoSize)), Describe(want));
        if (want.color) {
            EXPECT_EQ(control->EffectiveColor(), *want.color) << std::hex << control->EffectiveColor();
        }
        EXPECT_EQ(control->ParentFont.Get(), !want.ownFont.has_value());
        EXPECT_EQ(FontOf(control->EffectiveFont()), want.ownFont.value_or(WindowFont));
        // Player 1 opens, so player 2's button and entry box may be disabled; this line accepts
        // them in either state and demands that all others are enabled.
        EXPECT_TRUE(control->Enabled || control == Form1->Button2 || control == Form1->Edit2);

        // Windowed controls are where the control says.
        if (const backend::ControlPeer* peer = control->Peer()) {
            // Compares the real size with the wanted one, so a row with the AutoSize marker must
            // not get here. Only labels carry it, and this relies on labels having no peer.
            const backend::Rect place = probe::SurfacePlaceOf(*peer);
            EXPECT_EQ(std::vector<int>({place.left, place.top, place.width, place.height}),
                      std::vector<int>({want.left, want.top, want.width, want.height}));
        }
    }
}

TEST_F(WindowTest, ShapesLabelsAndEntriesKeepTheirDefaultsWhereTheDesignSetsNone)
{
    for (int n = 1; n <= 44; ++n) {
        SCOPED_TRACE("Shape" + std::to_string(n));
        const auto* shape = dynamic_cast<const TShape*>(Form1->FindControl("Shape" + std::to_string(n)));
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->Shape.Get(), n <= 42 ? TShapeType::stRectangle : TShapeType::stCircle);
        EXPECT_EQ(shape->Brush.Color.Get(), n <= 42 ? clWhite : n == 43 ? clRed : clYellow);
        EXPECT_EQ(shape->Brush.Style.Get(), TBrushStyle::bsSolid);
        EXPECT_EQ(shape->Pen.Color.Get(), clBlack);
        EXPECT_EQ(shape->Pen.Width.Get(), 1);
        EXPECT_EQ(shape->Pen.Style.Get(), TPenStyle::psSolid);
    }

    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE("Label" + std::to_string(n));
        const auto* label = dynamic_cast<const TLabel*>(Form1->FindControl("Label" + std::to_string(n)));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->AutoSize);
        EXPECT_FALSE(label->Transparent);
        // The heading and the seven column numbers, Label1 to Label8, take the window's colour;
        // the two on the discs do not.
        EXPECT_EQ(label->ParentColor.Get(), n <= 8);
        EXPECT_GT(label->Width.Get(), 0);
        EXPECT_GT(label->Height.Get(), 0);
    }

    // Sized to their captions, the column numbers stay above the board, each over its own
    // column, and the players' numbers lie wholly inside their discs.
    for (int column = 1; column <= 7; ++column) {
        // 160 is the top of the first row of cells. Column 3 has Label4 at left 368, inside its
        // cell's span from 344 to 408, which leaves its text 40 pixels.
        const TControl* label = Form1->FindControl("Label" + std::to_string(column + 1));
        EXPECT_LE(label->Top + label->Height, 160) << label->Name;
        EXPECT_GE(label->Left.Get(), 216 + 64 * (column - 1)) << label->Name;
        EXPECT_LE(label->Left + label->Width, 216 + 64 * column) << label->Name;
    }
    for (const auto& [label, disc] : {std::pair{Form1->Label9, Form1->Shape43}, std::pair{Form1->Label10, Form1->Shape44}}) {
        // The last pixel inside the label, hence the - 1. A disc has no hollows, so if the four
        // corners lie inside it, the whole label does.
        const int right = label->Left + label->Width - 1, bottom = label->Top + label->Height - 1;
        for (const auto& [x, y] : {std::pair{label->Left.Get(), label->Top.Get()}, std::pair{right, label->Top.Get()},
                                   std::pair{label->Left.Get(), bottom}, std::pair{right, bottom}})
            EXPECT_TRUE(InsideDisc(*disc, x, y)) << label->Name << " corner " << x << "," << y;
    }

    for (TEdit* edit : {Form1->Edit1, Form1->Edit2})
        EXPECT_EQ(edit->Text.Get(), "") << edit->Name;
    EXPECT_TRUE(Form1->Memo1->WordWrap);
    EXPECT_TRUE(Form1->Memo1->WantReturns);
    EXPECT_FALSE(Form1->Memo1->ReadOnly);
    EXPECT_EQ(Form1->Memo1->ScrollBars.Get(), TScrollStyle::ssNone);
    for (TButton* button : {Form1->Button1, Form1->Button2, Form1->Button3, Form1->Button4, Form1->Button5}) {
        // Neither Enter nor Escape is tied to a button by the design.
        EXPECT_FALSE(button->Default) << button->Name;
        EXPECT_FALSE(button->Cancel) << button->Name;
    }
    // The layout names no files; Button4's handler, for one, fills in the music's name when it is
    // clicked.
    for (TMediaPlayer* player : {Form1->MediaPlayer1, Form1->MediaPlayer2})
        EXPECT_EQ(player->FileName.Get(), "") << player->Name;
}

TEST_F(WindowTest, EachButtonRunsItsOwnHandlerAndNothingElseHasOne)
{
    // Checks both directions: a button without a handler fails, and so does any other control that
    // has one.
    for (const TControl* control : Form1->Controls())
        EXPECT_EQ(static_cast<bool>(control->OnClick), dynamic_cast<const TButton*>(control) != nullptr)
            << control->Name;

    // Each button's click has an effect no other handler has: the two players' own refusals,
    // the emptied board, the music's file name, and for the music's stop none of these.
    struct Row {
        TButton* button;
        Journal journal;
        bool boardEmptied;
        std::string musicFile, tuneFile;
    };
    // The two refusals differ only in their first letter, which is enough to tell Button1's
    // handler from Button2's. Button5 is recognised by leaving everything here untouched.
    const Row rows[] = {
        {Form1->Button1, {Beep(), Message("Geef een getal in!")}, false, "", ""},
        {Form1->Button2, {Beep(), Message("geef een getal in!")}, false, "", ""},
        {Form1->Button3, {}, true, "", ""},
        {Form1->Button4, {}, false, "vrolijk.mp3", ""},
        {Form1->Button5, {}, false, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button->Name);
        recorder_.Journal.clear();
        // The piece makes emptying visible: on a board that was already empty, Button3 would look
        // the same as a button that does nothing. The file names are reset as well, or the one
        // Button4 sets would still be there in Button5's row.
        Board = NewGameBoard();
        StorePiece(6, 4, 1);
        Form1->MediaPlayer1->FileName = "";
        Form1->MediaPlayer2->FileName = "";

        // Calls the control directly and not through a press on its window, so Button2's handler
        // runs although it is player 1's turn.
        row.button->Click();

        EXPECT_EQ(recorder_.Journal, row.journal);
        EXPECT_EQ(Board == NewGameBoard(), row.boardEmptied);
        EXPECT_EQ(Form1->MediaPlayer1->FileName.Get(), row.musicFile);
        EXPECT_EQ(Form1->MediaPlayer2->FileName.Get(), row.tuneFile);
        // None of the five clicks passes the turn: refused entries leave it where it was, and so
        // does a new game.
        EXPECT_EQ(PlayerToMove(), 1);
    }
}
