#pragma once

// The layout description's text as blocks: nested
//
//   object Name: TClass
//     Property = Value
//     object Child: TClass ... end
//   end
//
// each with its assignments, every value already read as a number, a quoted text, a name or a
// set of names. Text that is none of these stops with the file and the line.

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace layout {

struct Identifier {
    std::string name;
};
using IdentSet = std::vector<std::string>;
using Value = std::variant<long long, std::string, Identifier, IdentSet>;

struct Assignment {
    std::string property;
    Value value;
    std::string text;  // as written, for messages
    int line;
};

struct ObjectBlock {
    std::string name;
    std::string className;
    int line = 0;
    std::vector<Assignment> assignments;
    std::vector<ObjectBlock> children;
};

class Reader {
public:
    Reader(const std::string& text, std::string fileName);

    ObjectBlock ReadRoot();

    // Raises ELayoutError with the file, the line and the message.
    [[noreturn]] void Fail(int line, const std::string& message) const;

private:
    int LineNumber() const { return static_cast<int>(next_) + 1; }
    void SkipBlank();
    ObjectBlock ReadObject();
    Assignment ReadAssignment(const std::string& line, const std::string& owner);

    std::string fileName_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

} // namespace layout
