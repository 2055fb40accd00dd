// The layout description's text read into blocks of assignments: lines, names, numbers, quoted
// strings and sets, nothing yet of what a class publishes.

#include "LayoutParser.h"
#include "LayoutError.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace layout {

namespace {

// Strips spaces and tabs only; a text made of nothing else becomes empty.
std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// ASCII-style identifiers: a letter or underscore first, then letters, digits or underscores.
// Empty text is no name, which is how callers catch a missing part.
bool IsName(const std::string& text)
{
    if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_'))
        return false;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}

// Joins quoted runs and # codes that follow each other directly: 'it''s'#33 becomes it's! in one
// string. Anything between the pieces, even a space, makes the whole value malformed, as does a
// quote left open.
std::optional<Value> ParseString(const std::string& text)
{
    std::string result;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\'') {
            ++i;
            for (;;) {
                if (i >= text.size())
                    return std::nullopt;
                if (text[i] == '\'') {
                    // Two quotes inside a run stand for one quote character; a single one ends the
                    // run.
                    if (i + 1 < text.size() && text[i + 1] == '\'') {
                        result += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                result += text[i++];
            }
        } else if (text[i] == '#') {
            ++i;
            int code = 0;
            const std::size_t digits = i;
            // Stopping once the code passes 255 keeps a long row of digits from overflowing the
            // int: #9999 stops at 999 and is refused below.
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && code < 256)
                code = code * 10 + (text[i++] - '0');
            if (i == digits || code > 255)
                return std::nullopt;
            result += static_cast<char>(code);
        } else {
            return std::nullopt;
        }
    }
    return result;
}

// Whole numbers, quoted strings ('it''s' and #13 character codes, joined), names, and sets
// of names in brackets.
std::optional<Value> ParseValue(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    if (text[0] == '\'' || text[0] == '#')
        return ParseString(text);
    if (text[0] == '[') {
        if (text.back() != ']')
            return std::nullopt;
        // The text has at least two characters here, since a lone '[' fails the check for ']', so
        // size() - 2 cannot wrap.
        IdentSet names;
        std::string inner = Trim(text.substr(1, text.size() - 2));
        std::size_t start = 0;
        // An empty set skips the loop. The <= gives a trailing comma one more round: in "fsBold,"
        // start reaches 7, the size, and the empty name found there is refused.
        while (!inner.empty() && start <= inner.size()) {
            auto comma = inner.find(',', start);
            if (comma == std::string::npos)
                comma = inner.size();
            const std::string name = Trim(inner.substr(start, comma - start));
            if (!IsName(name))
                return std::nullopt;
            names.push_back(name);
            start = comma + 1;
        }
        return names;
    }
    if (text[0] == '-' || std::isdigit(static_cast<unsigned char>(text[0]))) {
        long long number = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, number);
        // The number must use up the whole text, so 12x is refused, and so is a value too large
        // for long long.
        if (error != std::errc() || stop != end)
            return std::nullopt;
        return number;
    }
    if (IsName(text))
        return Identifier{text};
    return std::nullopt;
}

} // namespace

Reader::Reader(const std::string& text, std::string fileName) : fileName_(std::move(fileName))
{
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Lines ending in \r\n read the same as those ending in \n.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines_.push_back(line);
        start = end + 1;
    }
}

// Exactly one outermost object is accepted, with nothing but blank lines around it. Reading moves
// next_ forward for good, so a reader delivers its root once.
ObjectBlock Reader::ReadRoot()
{
    SkipBlank();
    if (next_ >= lines_.size())
        Fail(static_cast<int>(lines_.size()), "the layout is empty");
    ObjectBlock root = ReadObject();
    SkipBlank();
    if (next_ < lines_.size())
        Fail(LineNumber(), "unexpected text after the last 'end': '" + Trim(lines_[next_]) + "'");
    return root;
}

void Reader::Fail(int line, const std::string& message) const
{
    throw ELayoutError(fileName_ + ":" + std::to_string(line) + ": " + message);
}

void Reader::SkipBlank()
{
    while (next_ < lines_.size() && Trim(lines_[next_]).empty())
        ++next_;
}

// Expects next_ on a line that exists and leaves it just past the matching 'end'. Nested objects
// are read by recursion, so each call consumes its own 'end' and the parent carries on after it.
ObjectBlock Reader::ReadObject()
{
    ObjectBlock block;
    block.line = LineNumber();
    const std::string header = Trim(lines_[next_]);
    // True only when the header starts with "object "; the 7 below is that prefix's length.
    if (header.rfind("object ", 0) != 0)
        Fail(block.line, "expected 'object Name: TClass', found '" + header + "'");
    const std::string rest = header.substr(7);
    const auto colon = rest.find(':');
    if (colon == std::string::npos)
        Fail(block.line, "expected 'object Name: TClass', found '" + header + "'");
    block.name = Trim(rest.substr(0, colon));
    block.className = Trim(rest.substr(colon + 1));
    if (!IsName(block.name) || !IsName(block.className))
        Fail(block.line, "expected 'object Name: TClass', found '" + header + "'");
    ++next_;

    for (;;) {
        SkipBlank();
        // Reported at the object's opening line, since the text has run out and no later line
        // shows which block was left open.
        if (next_ >= lines_.size())
            Fail(block.line, block.name + ": 'object' without its 'end'");
        const std::string line = Trim(lines_[next_]);
        if (line == "end") {
            ++next_;
            return block;
        }
        // The nested call has already moved past the child's 'end', so advancing here as well
        // would skip a line.
        if (line.rfind("object ", 0) == 0) {
            block.children.push_back(ReadObject());
            continue;
        }
        block.assignments.push_back(ReadAssignment(line, block.name));
        // Advanced only after the assignment is read, because ReadAssignment takes its line number
        // from next_.
        ++next_;
    }
}

Assignment Reader::ReadAssignment(const std::string& line, const std::string& owner)
{
    // Splits at the first '=', so a quoted value may contain more of them.
    const auto equals = line.find('=');
    if (equals == std::string::npos)
        Fail(LineNumber(), owner + ": expected 'Property = Value', found '" + line + "'");
    Assignment assignment;
    assignment.line = LineNumber();
    assignment.property = Trim(line.substr(0, equals));
    assignment.text = Trim(line.substr(equals + 1));
    std::size_t dot = 0;
    // Checks each part between dots: Font.Height passes as Font and Height, while "Font." fails on
    // the empty part after the dot, which the <= makes the loop visit.
    for (std::size_t start = 0; start <= assignment.property.size(); start = dot + 1) {
        dot = assignment.property.find('.', start);
        if (dot == std::string::npos)
            dot = assignment.property.size();
        if (!IsName(assignment.property.substr(start, dot - start)))
            Fail(assignment.line, owner + ": '" + assignment.property + "' is no property name");
    }
    std::optional<Value> value = ParseValue(assignment.text);
    if (!value)
        Fail(assignment.line, owner + "." + assignment.property + ": malformed value '" + assignment.text + "'");
    assignment.value = *value;
    return assignment;
}

} // namespace layout
