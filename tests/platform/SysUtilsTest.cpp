#include "SysUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

struct IntegerCase {
    std::string text;
    std::optional<std::int32_t> value; // empty: the conversion must fail
};

TEST(StrToInt, ReadsExactlySpacesSignAndDigitsWithinThe32BitRange)
{
    const IntegerCase cases[] = {
        {"7", 7},
        {"8", 8},
        {"0", 0},
        {"-1", -1},
        {"+3", 3},
        {"03", 3},
        {"  3", 3},
        {" -0", 0},
        {"00000000000000000007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"-00000000002147483648", INT32_MIN},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"  -", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"4294967303", std::nullopt},           // 2^32 + 7: must not wrap round to 7
        {"99999999999999999999", std::nullopt}, // beyond 64 bits as well
        {"3 ", std::nullopt},
        {"3a", std::nullopt},
        {"2.5", std::nullopt},
        {"3.0", std::nullopt},
        {"1e1", std::nullopt},
        {".", std::nullopt},
        {"1e5000", std::nullopt},
        {"+-3", std::nullopt},
        {"- 3", std::nullopt},
        {"\t3", std::nullopt},
        {"0x10", std::nullopt},
        {"drie", std::nullopt},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE("text: \"" + c.text + "\"");
        if (c.value) {
            EXPECT_EQ(StrToInt(c.text), *c.value);
            continue;
        }
        try {
            const std::int32_t got = StrToInt(c.text);
            ADD_FAILURE() << "converted to " << got;
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(), "'" + c.text + "' is not a valid integer value");
        }
    }
}

TEST(StrToInt, ErrorQuotesTheTextAsTypedLeadingSpacesIncluded)
{
    const std::pair<std::string, std::string> cases[] = {
        {"  2.5", "'  2.5' is not a valid integer value"},
        {"", "'' is not a valid integer value"},
        {"12345678901", "'12345678901' is not a valid integer value"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            StrToInt(text);
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) { // the application's handler catches the base class
            EXPECT_NE(dynamic_cast<const EConvertError*>(&error), nullptr);
            EXPECT_EQ(error.Message(), message);
        }
    }
}

TEST(TitleFromProgramPath, DropsFolderAndEverythingFromTheFirstStopAndLowersTheRest)
{
    const std::pair<std::string, std::string> cases[] = {
        {"tornakel", "tornakel"}, // the first character keeps its case
        {"Tornakel", "Tornakel"},
        {"/usr/bin/tornakel", "tornakel"},
        {"./build/release/Tornakel", "Tornakel"},
        {"MYGAME.EXE", "Mygame"},
        {"my.game.bin", "my"},
        {"C:\\x\\MYGAME.EXE", "Mygame"},
        {"C:/x/MYGAME.EXE", "Mygame"},
        {"C:\\games.d/bin\\TORNAKEL-2.0", "Tornakel-2"}, // a stop in a folder cuts nothing
        {"/opt/game.d/GAME", "Game"},
        {".hidden", ""},
        {"/usr/bin/", ""},
        {"", ""},
        {"\xC3\x89" "COLE.EXE", "\xC3\x89" "cole"}, // bytes above ASCII are left alone
    };
    for (const auto& [path, title] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(TitleFromProgramPath(path), title);
    }
}

TEST(ErrorBoxText, AddsAStopUnlessTheMessageEndsAtOrBeforeTheStop)
{
    const std::pair<std::string, std::string> cases[] = {
        {"File not found", "File not found."},
        {"I/O error 22", "I/O error 22."},
        {"'2.5' is not a valid integer value", "'2.5' is not a valid integer value."},
        {"", ""},
        {"ends.", "ends."},
        {"x!", "x!"},   // '!' 0x21
        {"x-", "x-"},   // '-' 0x2D
        {"x,", "x,"},   // ',' 0x2C
        {"x ", "x "},
        {"x\r", "x\r"},
        {"x/", "x/."},  // '/' 0x2F, just past the stop
        {"x0", "x0."},
        {"x?", "x?."},
        {"x)", "x)"},   // ')' 0x29
        {"caf\xC3\xA9", "caf\xC3\xA9."}, // a multibyte last byte counts as above the stop
    };
    for (const auto& [message, text] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(ErrorBoxText(message), text);
    }
}

} // namespace
