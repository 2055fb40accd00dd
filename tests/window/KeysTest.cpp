// The keyboard at start-up, as the desktop hands the keys on: the memo has the focus, and
// Tab leaves it for player 1's entry box without typing anything into either.

#include "WindowFixture.h"


using namespace windowtest;

namespace {

std::string MemoShows()
{
    probe::Settle(std::chrono::milliseconds(0));
    return probe::TextOf(*Form1->Memo1->Peer());
}

std::string FocusedName()
{
    const TControl* focused = Form1->FocusedControl();
    return focused ? focused->Name : "(none)";
}

TEST_F(WindowTest, TabFromTheMemoAtStartUpGoesToPlayerOnesEntryBoxAndTypesNothing)
{
    ShowWindow();
    ASSERT_EQ(FocusedName(), "Memo1");
    const std::string shown = MemoShows();
    ASSERT_FALSE(shown.empty()) << "the memo shows the text file";

    probe::Press(probe::Key::Tab);

    EXPECT_EQ(FocusedName(), "Edit1");
    EXPECT_EQ(MemoShows(), shown);
    EXPECT_EQ(Form1->Edit1->Text.Get(), "");
    EXPECT_EQ(recorder_.Journal, Journal{});
}

} // namespace
