#include "TextDecoding.h"
#include "backend/Backend.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Windows-1252 gives 0x80 to 0x9F printable characters where Latin-1 has control codes.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// What a row shows for a character it does not break on.
constexpr char16_t NoBreakBox = 0x25AF;

// Well-formed UTF-8 only: no overlong forms, no encoded surrogates, nothing above U+10FFFF, and
// no sequence cut off at the end.
bool IsUtf8(const std::string& bytes)
{
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (size - i < length)
            return false;
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < low || second > high)
            return false;
        for (std::size_t k = 2; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if (next < 0x80 || next > 0xBF)
                return false;
        }
        i += length;
    }
    return true;
}

void AppendUtf8(std::string& text, char16_t code)
{
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string FromWindows1252(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes)
        AppendUtf8(text, byte >= 0x80 && byte < 0xA0 ? Cp1252High[byte - 0x80] : char16_t{byte});
    return text;
}

// Every character a row would break on, in UTF-8: CR, LF, and E2 80 A8 / E2 80 A9.
std::string WithoutBreaks(const std::string& text)
{
    std::string box;
    AppendUtf8(box, NoBreakBox);
    std::string row;
    row.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            row += box;
        } else if (text.compare(i, 3, "\xE2\x80\xA8") == 0 || text.compare(i, 3, "\xE2\x80\xA9") == 0) {
            row += box;
            i += 2;
        } else {
            row += text[i];
        }
    }
    return row;
}

} // namespace

std::string DisplayText(const std::string& bytes)
{
    if (std::optional<std::string> read = backend::Toolkit().ReadSingleByte(bytes))
        return *read;
    return IsUtf8(bytes) ? bytes : FromWindows1252(bytes);
}

namespace {

// A line of `lines`, read as all of them are.
std::string DisplayRow(const std::string& line, bool utf8)
{
    const std::optional<std::string> read = backend::Toolkit().ReadSingleByte(line);
    return WithoutBreaks(read ? *read : utf8 ? line : FromWindows1252(line));
}

// ASCII without a line break: every reading shows it as it is, and no row breaks on it.
bool IsPlainRow(const std::string& line)
{
    return std::all_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x80 && byte != '\r' && byte != '\n';
    });
}

} // namespace

std::vector<std::string> DisplayRows(const std::vector<std::string>& lines)
{
    const bool utf8 = std::all_of(lines.begin(), lines.end(), IsUtf8);
    std::vector<std::string> rows;
    rows.reserve(lines.size());
    for (const std::string& line : lines)
        rows.push_back(DisplayRow(line, utf8));
    return rows;
}

std::string DisplayLines(const std::vector<std::string>& lines)
{
    // A text file of many lines is mostly plain lines, shown as they are: they are copied into
    // place in one pass rather than read and appended one at a time, where in the browser's build
    // each string call of the loop costs a trip out of the program and back (its exceptions are
    // the page's).
    const bool utf8 = std::all_of(lines.begin(), lines.end(), IsUtf8);
    std::vector<std::string> read; // the rows of the lines that are not plain, in order
    std::size_t size = lines.empty() ? 0 : lines.size() - 1;
    for (const std::string& line : lines) {
        if (IsPlainRow(line)) {
            size += line.size();
        } else {
            read.push_back(DisplayRow(line, utf8));
            size += read.back().size();
        }
    }
    std::string text(size, '\0');
    char* out = text.data();
    auto next = read.begin();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            *out++ = '\n';
        const std::string& row = IsPlainRow(lines[i]) ? lines[i] : *next++;
        std::memcpy(out, row.data(), row.size());
        out += row.size();
    }
    return text;
}
