#include "SysUtils.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

// Locale-free on purpose: a program name must title the same way whatever the user's locale,
// and bytes of other encodings pass through untouched.
char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

[[noreturn]] void ThrowNotAnInteger(const std::string& text)
{
    throw EConvertError("'" + text + "' is not a valid integer value");
}

} // namespace

std::int32_t StrToInt(const std::string& text)
{
    std::size_t i = 0;
    // Only the space counts as a blank: a tab or other whitespace makes the text no integer,
    // as it makes it no number for the entry test that comes before.
    while (i < text.size() && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    const std::size_t firstDigit = i;
    // The magnitude is kept in 64 bits and stops growing once past the 32-bit range, so any
    // number of digits (leading zeros included) is read without overflow.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        if (magnitude <= limit)
            magnitude = magnitude * 10 + (text[i] - '0');
    }

    if (i == firstDigit || i != text.size())
        ThrowNotAnInteger(text);
    if (magnitude > limit || (magnitude == limit && !negative))
        ThrowNotAnInteger(text);

    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::string TitleFromProgramPath(const std::string& path)
{
    // Both separators count, so a path written for either kind of system gives the same title.
    const std::size_t slash = path.find_last_of("/\\");
    std::string title = slash == std::string::npos ? path : path.substr(slash + 1);

    const std::size_t stop = title.find('.');
    if (stop != std::string::npos)
        title.erase(stop);

    for (std::size_t i = 1; i < title.size(); ++i)
        title[i] = AsciiLower(title[i]);
    return title;
}

std::string ErrorBoxText(const std::string& message)
{
    // Compared as unsigned bytes: a message ending in a byte of a multibyte character (0x80 and
    // up) still gets its full stop.
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.')
        return message;
    return message + ".";
}
