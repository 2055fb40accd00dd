// The entry test and the integer conversion together, against a second reading of the same
// syntax written as regular expressions and a conversion done by other means: whatever a player
// types, both must agree on whether it is a number, whether it converts, to what value, and with
// which message it is refused.

#include "FuzzCheck.h"
#include "SysUtils.h"
#include "Unit1.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>

namespace {

// Spaces, at most one sign, then a body of digits with an optional fraction and exponent that is
// not empty.
const std::regex& NumberSyntax()
{
    static const std::regex syntax(" *[+-]?(?=[0-9.eE])[0-9]*(\\.[0-9]*)?([eE][+-]?[0-9]+)?");
    return syntax;
}

const std::regex& IntegerSyntax()
{
    static const std::regex syntax(" *([+-]?)([0-9]+)");
    return syntax;
}

// The value of a decimal digit string with its sign, or nothing when it is outside the signed
// 32-bit range. Leading zeros are dropped and the rest compared as text against the bounds, so
// no arithmetic of the converter under test is borrowed.
bool ReferenceValue(bool negative, std::string digits, std::int64_t& value)
{
    const auto first = digits.find_first_not_of('0');
    digits = first == std::string::npos ? "0" : digits.substr(first);
    const std::string bound = negative ? "2147483648" : "2147483647";
    if (digits.size() > bound.size() || (digits.size() == bound.size() && digits > bound))
        return false;
    value = std::stoll(digits) * (negative ? -1 : 1);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An entry box holds one short line; the regular expressions recurse once per character.
    if (size > 256)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const bool number = IsNumber(text);
    FUZZ_CHECK(number == std::regex_match(text, NumberSyntax()),
               "IsNumber says " + std::string(number ? "yes" : "no") + " to '" + Visible(text) + "'");

    std::smatch parts;
    const bool integer = std::regex_match(text, parts, IntegerSyntax());
    std::int64_t expected = 0;
    const bool fits = integer && ReferenceValue(parts[1] == "-", parts[2], expected);
    // Every integer the conversion takes is a number for the entry test too.
    FUZZ_CHECK(!integer || number, "'" + Visible(text) + "' is an integer but no number");

    try {
        const std::int32_t value = StrToInt(text);
        FUZZ_CHECK(fits, "StrToInt took '" + Visible(text) + "' as " + std::to_string(value));
        FUZZ_CHECK(value == expected, "StrToInt read '" + Visible(text) + "' as " + std::to_string(value) +
                                          ", not " + std::to_string(expected));
    } catch (const EConvertError& error) {
        FUZZ_CHECK(!fits, "StrToInt refused '" + Visible(text) + "'");
        // what() is a C string: a NUL in the text ends it there. (No such text gets this far in
        // the game: the entry test refuses it first.)
        std::string message = "'" + text + "' is not a valid integer value";
        message.resize(std::min(message.size(), message.find('\0')));
        FUZZ_CHECK(error.what() == message, "message '" + Visible(error.what()) + "'");
    }
    return 0;
}
