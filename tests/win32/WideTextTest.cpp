#include "WideText.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

TEST(WideText, Utf8AndUtf16CarryTheSameCharacters)
{
    const struct {
        std::string utf8;
        std::wstring utf16;
        const char* what;
    } cases[] = {
        {"", L"", "empty"},
        {"Speler 1", L"Speler 1", "ASCII"},
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3), "a NUL is a character like any other"},
        {"caf\xC3\xA9", L"caf\u00E9", "two bytes"},
        {"\xE2\x82\xAC 5", L"\u20AC 5", "three bytes"},
        {"\xF0\x9F\x8E\xB5", L"\xD83C\xDFB5", "four bytes, a surrogate pair"},
        {"Rij vol\r\nRij voll", L"Rij vol\r\nRij voll", "line ends stay"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Widen(c.utf8), c.utf16) << c.what;
        EXPECT_EQ(Narrow(c.utf16), c.utf8) << c.what;
    }
}

TEST(WideText, WhatIsNoValidTextBecomesTheReplacementCharacter)
{
    EXPECT_EQ(Widen("caf\xE9"), L"caf\uFFFD") << "a Latin-1 byte";
    EXPECT_EQ(Widen("abc\xC3"), L"abc\uFFFD") << "a sequence cut off at the end";
    EXPECT_EQ(Widen("\xC3" "abc"), L"\uFFFD" "abc") << "a sequence cut off by a letter";
    EXPECT_EQ(Narrow(std::wstring(L"a") + wchar_t(0xD800) + L"b"), "a\xEF\xBF\xBD" "b") << "a lone high surrogate";
    EXPECT_EQ(Narrow(std::wstring(1, wchar_t(0xDC00))), "\xEF\xBF\xBD") << "a lone low surrogate";
}

TEST(WideText, SingleByteTextIsReadInTheAnsiCodePage)
{
    // The tests run in the locale the Wine wrapper sets, whose ANSI code page is Windows-1252.
    ASSERT_EQ(GetACP(), 1252u);
    const struct {
        std::string bytes;
        std::wstring shown;
        const char* what;
    } cases[] = {
        {"", L"", "empty"},
        {"Speler 1", L"Speler 1", "ASCII"},
        {"caf\xE9", L"caf\u00E9", "0xE9 is e acute"},
        {"\x80", L"\u20AC", "0x80 is the euro sign"},
        {"\x93" "aan" "\x94", L"\u201C" "aan" "\u201D", "curly quotes"},
        {"caf\xC3\xA9", L"caf\u00C3\u00A9", "UTF-8 is not guessed: each byte is a character"},
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3), "a NUL stays"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WidenAnsi(c.bytes), c.shown) << c.what;
}

} // namespace
