// When a memo's lines reach its control: a file read while the form is made is in the memo, whole,
// as the window shows; lines added to a shown window reach it together, not one at a time.

#include "Dialogs.h"
#include "Forms.h"
#include "Headless.h"
#include "StdCtrls.h"
#include "Unscaled.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TMemoForm : public TForm {
public:
    using TForm::TForm;
    const char* ClassName() const override { return "TMemoForm"; }
    TMemo* Memo1 = nullptr;

    // What the memo's control was last given to show.
    const std::string& Shown() const { return dynamic_cast<headless::Peer&>(*Memo1->Peer()).Params().text; }

protected:
    std::string LayoutName() const override { return "Memo.form"; }
    FormBindings Bindings() override { return {{Field("Memo1", Memo1)}, {}}; }
};

const char* const MemoLayout = R"(object Form1: TMemoForm
  object Memo1: TMemo
  end
end
)";

class MemoFill : public ::testing::Test {
protected:
    void SetUp() override { form.CreateFromText(Unscaled(MemoLayout), "Memo.form"); }

    DialogRecorder dialogs;
    TMemoForm form{nullptr};
};

TEST_F(MemoFill, LinesAddedBeforeTheWindowShowsAreInTheControlWholeWhenItShows)
{
    for (const char* line : {"een", "twee", "drie"})
        form.Memo1->Lines.Add(line);
    EXPECT_EQ(form.Shown(), "") << "nothing reaches the control line by line while the form is made";
    form.Show();
    EXPECT_EQ(form.Shown(), "een\ntwee\ndrie");
    EXPECT_EQ(form.Memo1->Peer()->Text(), "een\ntwee\ndrie") << "and nothing is left to come later";
}

TEST_F(MemoFill, LinesAddedToAShownWindowReachTheControlTogetherOnTheNextTurn)
{
    form.Memo1->Lines.Add("een");
    form.Show();
    form.Memo1->Lines.Add("twee");
    form.Memo1->Lines.Add("drie");
    EXPECT_EQ(form.Shown(), "een") << "not set once for every line";
    auto& peer = dynamic_cast<headless::Peer&>(*form.Memo1->Peer());
    peer.RunLater();
    EXPECT_EQ(form.Shown(), "een\ntwee\ndrie") << "all of them given on the next turn";
}

// A text given before the loop turns (the window hidden and shown again meanwhile) is the one
// kept, and nothing comes after it.
TEST_F(MemoFill, ATextGivenBeforeTheLoopTurnsWinsOverTheLaterOne)
{
    form.Show();
    auto& peer = dynamic_cast<headless::Peer&>(*form.Memo1->Peer());
    form.Memo1->Lines.Add("een");
    form.Hide();
    form.Memo1->Lines.Add("twee");
    form.Show();
    EXPECT_EQ(form.Shown(), "een\ntwee");
    peer.SetText("door de speler");
    peer.RunLater();
    EXPECT_EQ(form.Shown(), "door de speler") << "the text made later overwrote the one given since";

    form.Memo1->Lines.Add("drie");
    peer.RunLater();
    EXPECT_EQ(form.Shown(), "een\ntwee\ndrie") << "lines added after that are news again";
}

TEST_F(MemoFill, PlainLinesAmongOthersShowAsEveryRowIsRead)
{
    // Plain ASCII lines are copied into place as they are; the others are read as DisplayRows
    // reads them, in their places among the plain ones.
    const std::vector<std::string> lines = {"", "Regel 1", "caf\xE9", "a\rb", "", "Regel 2", "\xE2\x82\xAC", ""};
    for (const std::string& line : lines)
        form.Memo1->Lines.Add(line);
    form.Show();
    EXPECT_EQ(form.Shown(), "\nRegel 1\ncaf\xC3\xA9\na\xE2\x96\xAF" "b\n\nRegel 2\n\xC3\xA2\xE2\x80\x9A\xC2\xAC\n")
        << "one line that is no UTF-8 makes the euro sign's bytes Windows-1252 too";
}

} // namespace
