// What the core hands a backend's message box: its lines, the program's carriage returns turned
// into line breaks once for every backend, and nothing else of the text changed.

#include "Dialogs.h"
#include "Forms.h"
#include "Headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(BoxText, ACarriageReturnStartsANewLineAndTheRestIsShownAsGiven)
{
    // The error box's text has the full-stop rule applied before its lines are made.
    const struct {
        const char* given;
        std::string shown, error;
    } cases[] = {
        {"Niemand heeft gewonnen!!\rHet spel begint op nieuw!!", "Niemand heeft gewonnen!!\nHet spel begint op nieuw!!",
         "Niemand heeft gewonnen!!\nHet spel begint op nieuw!!"},
        {"een\r\ntwee", "een\ntwee", "een\ntwee."},
        {"een\ntwee", "een\ntwee", "een\ntwee."},
        {"\r\r", "\n\n", "\n\n"},
        {"een\r\r\ntwee\r", "een\n\ntwee\n", "een\n\ntwee\n"},
        {"<b>Rij vol</b> & \xE2\x80\x94", "<b>Rij vol</b> & \xE2\x80\x94", "<b>Rij vol</b> & \xE2\x80\x94."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        headless::ShownBoxes().clear();
        ShowMessage(c.given);
        Application->ShowException(c.given);
        const std::string title = Application->Title();
        EXPECT_EQ(headless::ShownBoxes(), (std::vector<headless::ShownBox>{
                                              {backend::MessageKind::Plain, title, c.shown},
                                              {backend::MessageKind::Error, title, c.error},
                                          }));
    }
}

TEST(BoxText, TheRecorderKeepsTheGameTextAsItWasGiven)
{
    DialogRecorder dialogs;
    ShowMessage("een\rtwee");
    ASSERT_EQ(dialogs.Journal.size(), 1u);
    EXPECT_EQ(dialogs.Journal[0].text, "een\rtwee");
}

} // namespace
