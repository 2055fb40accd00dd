// Bytes from a single-byte text file as the player sees them: UTF-8 where the whole text is valid
// UTF-8, Windows-1252 otherwise; and the text box that shows them, one line per paragraph.

#include "Dialogs.h"
#include "FormFixture.h"
#include "StdCtrls.h"
#include "TextFile.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DisplayText, KeepsValidUtf8AndReadsAnythingElseAsWindows1252)
{
    const struct {
        std::string bytes;
        std::string shown;
        const char* what;
    } cases[] = {
        {"", "", "empty"},
        {"Speler 1", "Speler 1", "ASCII"},
        {std::string("a\0b", 3), std::string("a\0b", 3), "a NUL byte is a character like any other"},
        {"caf\xC3\xA9", "caf\xC3\xA9", "valid UTF-8"},
        {"\xE2\x82\xAC 5", "\xE2\x82\xAC 5", "a three-byte character"},
        {"\xF0\x9F\x8E\xB5", "\xF0\x9F\x8E\xB5", "a four-byte character"},
        {"\x80", "\xE2\x82\xAC", "0x80 is the euro sign"},
        {"caf\xE9", "caf\xC3\xA9", "0xE9 is e acute"},
        {"\x93" "aan" "\x94", "\xE2\x80\x9C" "aan" "\xE2\x80\x9D", "curly quotes"},
        {"\x85", "\xE2\x80\xA6", "ellipsis"},
        {"\xA0\xFF", "\xC2\xA0\xC3\xBF", "the upper half as Latin-1"},
        {"\xC3\xA9\xE9", "\xC3\x83\xC2\xA9\xC3\xA9", "one bad byte makes the whole text single-byte"},
        {"abc\xC3", "abc\xC3\x83", "a sequence cut off at the end"},
        {"\xC3" "abc", "\xC3\x83" "abc", "a sequence cut off by a letter"},
        {"\xC0\xAF", "\xC3\x80\xC2\xAF", "an overlong form"},
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC", "an encoded surrogate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DisplayText(c.bytes), c.shown);
    }
}

TEST(DisplayRows, ChooseOneReadingForAllLinesAndBreakNoLine)
{
    using Rows = std::vector<std::string>;
    const std::string box = "\xE2\x96\xAF";  // U+25AF
    const struct {
        Rows lines;
        Rows rows;
        const char* what;
    } cases[] = {
        {{}, {}, "no lines"},
        {{"Een", "", "caf\xC3\xA9"}, {"Een", "", "caf\xC3\xA9"}, "all valid UTF-8: kept"},
        {{"caf\xC3\xA9", "caf\xE9"}, {"caf\xC3\x83\xC2\xA9", "caf\xC3\xA9"},
         "one line that is no UTF-8 makes every line Windows-1252"},
        {{"\x80", "\xE2\x82\xAC"}, {"\xE2\x82\xAC", "\xC3\xA2\xE2\x80\x9A\xC2\xAC"},
         "the same euro sign can show only one way"},
        {{"een\rtwee", "drie"}, {"een" + box + "twee", "drie"}, "a lone carriage return breaks no row"},
        {{"\r\r", "a\nb"}, {box + box, "a" + box + "b"}, "nor does a line feed inside a line"},
        {{"a\xE2\x80\xA8" "b\xE2\x80\xA9" "c"}, {"a" + box + "b" + box + "c"}, "nor the line and paragraph separators"},
        {{"caf\xE9\r"}, {"caf\xC3\xA9" + box}, "a carriage return in a Windows-1252 line"},
        {{std::string("a\0b\tc", 5)}, {std::string("a\0b\tc", 5)}, "other control characters stay as they are"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DisplayRows(c.lines), c.rows);
    }
}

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

    auto* memo = static_cast<QPlainTextEdit*>(WidgetOf(form.Memo1));
    // "caf\xE9" is no UTF-8, so the whole text box reads Windows-1252.
    const std::vector<std::string> expected = {
        "Regel \xC3\x83\xC2\xA9\xC3\x83\xC2\xA9n", "caf\xC3\xA9", "", longLine + " " + longLine + " " + longLine,
        "  ingesprongen",
    };
    EXPECT_EQ(Paragraphs(memo), expected);
    EXPECT_EQ(form.Memo1->Lines.Count(), 5);
    EXPECT_EQ(form.Memo1->Lines[1], "caf\xE9");  // the lines keep the bytes they were given

    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_GT(memo->document()->findBlockByNumber(3).layout()->lineCount(), 1);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(memo->isReadOnly());

    form.Memo1->Lines.Clear();
    form.Memo1->Lines.Add("nieuw");
    ProcessEvents();
    EXPECT_EQ(Paragraphs(memo), std::vector<std::string>{"nieuw"});
}

} // namespace
