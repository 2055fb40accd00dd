// The keyboard at start-up, as Qt hands the keys on from the desktop: the memo has the focus, and
// Tab leaves it for player 1's entry box without typing anything into either.

#include "WindowFixture.h"

#include "Driver.h"
#include "QtKeys.h"

#include <QApplication>

using namespace windowtest;

namespace {

std::string FocusedName()
{
    const TControl* focused = Form1->FocusedControl();
    return focused ? focused->Name : "(none)";
}

TEST_F(WindowTest, TabFromTheMemoAtStartUpGoesToPlayerOnesEntryBoxAndTypesNothing)
{
    ShowWindow();
    ASSERT_EQ(FocusedName(), "Memo1");
    const std::string shown = driver::ShownText(Form1->Memo1);
    ASSERT_FALSE(shown.empty()) << "the memo shows the text file";

    SendRealKey(QApplication::focusWidget(), Qt::Key_Tab);
    driver::RunEvents();

    EXPECT_EQ(FocusedName(), "Edit1");
    EXPECT_EQ(driver::ShownText(Form1->Memo1), shown);
    EXPECT_EQ(Form1->Edit1->Text.Get(), "");
    EXPECT_EQ(recorder_.Journal, Journal{});
}

} // namespace
