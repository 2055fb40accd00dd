// The text box that shows a file's lines: one line per paragraph, as the player sees them.

#include "Dialogs.h"
#include "FormFixture.h"
#include "StdCtrls.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A form with a single text box, built from the layout text below. Bindings pairs the layout's
// name "Memo1" with the field, which is how the field stops being null once CreateFromText has
// run; the name must match the layout's object. The second list is empty because the layout names
// no event handlers.
class TMemoForm : public TForm {
public:
    using TForm::TForm;
    const char* ClassName() const override { return "TMemoForm"; }
    TMemo* Memo1 = nullptr;

protected:
    std::string LayoutName() const override { return "Memo.form"; }
    FormBindings Bindings() override { return {{Field("Memo1", Memo1)}, {}}; }
};

const char* const MemoLayout = R"(object Form1: TMemoForm
  Width = 416
  Height = 339
  object Memo1: TMemo
    Left = 10
    Top = 10
    Width = 185
    Height = 297
    TabOrder = 0
  end
end
)";

// Walks the document's blocks rather than its visual lines, so a wrapped line still counts once
// and an empty line comes back as an empty string.
std::vector<std::string> Paragraphs(const QPlainTextEdit* memo)
{
    std::vector<std::string> paragraphs;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        paragraphs.push_back(block.text().toStdString());
    return paragraphs;
}

TEST(Memo, ShowsEachLineAsOneWrappedParagraphWithoutScrollBars)
{
    DialogRecorder dialogs;
    TMemoForm form(nullptr);
    form.CreateFromText(Unscaled(MemoLayout), "Memo.form");
    form.Show();
    const std::string longLine(40, 'x');
    for (const std::string& line : {std::string("Regel \xC3\xA9\xC3\xA9n"), std::string("caf\xE9"), std::string(),
                                    longLine + " " + longLine + " " + longLine, std::string("  ingesprongen")})
        form.Memo1->Lines.Add(line);
    ProcessEvents();

    // The cast is unchecked: it holds only as long as a TMemo's widget is a QPlainTextEdit.
    auto* memo = static_cast<QPlainTextEdit*>(WidgetOf(form.Memo1));
    // "caf\xE9" is no UTF-8, so the whole text box reads Windows-1252.
    const std::vector<std::string> expected = {
        "Regel \xC3\x83\xC2\xA9\xC3\x83\xC2\xA9n", "caf\xC3\xA9", "", longLine + " " + longLine + " " + longLine,
        "  ingesprongen",
    };
    // Read as Windows-1252, the bytes C3 A9 of the first line are two characters, which come back
    // in UTF-8 as C3 83 C2 A9; the lone E9 becomes C3 A9.
    EXPECT_EQ(Paragraphs(memo), expected);
    EXPECT_EQ(form.Memo1->Lines.Count(), 5);
    EXPECT_EQ(form.Memo1->Lines[1], "caf\xE9");  // the lines keep the bytes they were given

    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // Block 3 is the long line: 122 characters cannot fit a box 185 wide, so one paragraph must
    // take several visual lines.
    EXPECT_GT(memo->document()->findBlockByNumber(3).layout()->lineCount(), 1);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(memo->isReadOnly());

    form.Memo1->Lines.Clear();
    form.Memo1->Lines.Add("nieuw");
    ProcessEvents();
    // Exactly one paragraph: clearing must leave no empty one in front of the new line.
    EXPECT_EQ(Paragraphs(memo), std::vector<std::string>{"nieuw"});
}

} // namespace
