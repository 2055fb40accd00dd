// Bytes from a single-byte text file as the player sees them: UTF-8 where the whole text is valid
// UTF-8, Windows-1252 otherwise; and a text box's lines as its rows.

#include "TextDecoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The choice is made for the whole text, not byte by byte: C3 A9 alone is kept, but with a stray
// E9 after it the three bytes are read singly and come out as C3 83, C2 A9 and C3 A9.
TEST(DisplayText, KeepsValidUtf8AndReadsAnythingElseAsWindows1252)
{
    // Some literals are split in two because a hex escape takes in every hex digit after it: \x93
    // written straight before "aan" would swallow both letters a.
    const struct {
        // A string with its own length, since a plain pointer would end the NUL case after its
        // first letter.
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

// The reading is settled before the breaks are replaced, so a bad byte in one line changes how its
// neighbours show, while the number of rows stays equal to the number of lines.
TEST(DisplayRows, ChooseOneReadingForAllLinesAndBreakNoLine)
{
    using Rows = std::vector<std::string>;
    // Each break character inside a line becomes one box, so two carriage returns give two boxes.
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
        // And the same rows one under the other, as a memo shows them.
        std::string shown;
        // The break goes before each row but the first: no rows give an empty text, and an empty
        // first row gives a leading break.
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            shown += (i > 0 ? "\n" : "") + c.rows[i];
        EXPECT_EQ(DisplayLines(c.lines), shown);
    }
}

} // namespace
