// Reads a layout description: nested blocks of
//
//   object Name: TClass
//     Property = Value
//     object Child: TClass ... end
//   end
//
// and builds the form from it. Every name must meet its field or handler in the form class and
// every property must be one its control has; anything else stops with the file, the line and
// the name, so a typo can never leave a control or a handler silently missing.

#include "Layout.h"

#include "BuiltInLayouts.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "MPlayer.h"
#include "Published.h"
#include "StdCtrls.h"

#include <cctype>
#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <variant>

namespace {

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
    Reader(const std::string& text, std::string fileName) : fileName_(std::move(fileName))
    {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines_.push_back(line);
            start = end + 1;
        }
    }

    ObjectBlock ReadRoot()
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

    [[noreturn]] void Fail(int line, const std::string& message) const
    {
        throw ELayoutError(fileName_ + ":" + std::to_string(line) + ": " + message);
    }

private:
    static std::string Trim(const std::string& text)
    {
        const auto first = text.find_first_not_of(" \t");
        if (first == std::string::npos)
            return {};
        const auto last = text.find_last_not_of(" \t");
        return text.substr(first, last - first + 1);
    }

    static bool IsName(const std::string& text)
    {
        if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_'))
            return false;
        for (char c : text)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
                return false;
        return true;
    }

    int LineNumber() const { return static_cast<int>(next_) + 1; }

    void SkipBlank()
    {
        while (next_ < lines_.size() && Trim(lines_[next_]).empty())
            ++next_;
    }

    ObjectBlock ReadObject()
    {
        ObjectBlock block;
        block.line = LineNumber();
        const std::string header = Trim(lines_[next_]);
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
            if (next_ >= lines_.size())
                Fail(block.line, block.name + ": 'object' without its 'end'");
            const std::string line = Trim(lines_[next_]);
            if (line == "end") {
                ++next_;
                return block;
            }
            if (line.rfind("object ", 0) == 0) {
                block.children.push_back(ReadObject());
                continue;
            }
            block.assignments.push_back(ReadAssignment(line, block.name));
            ++next_;
        }
    }

    Assignment ReadAssignment(const std::string& line, const std::string& owner)
    {
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            Fail(LineNumber(), owner + ": expected 'Property = Value', found '" + line + "'");
        Assignment assignment;
        assignment.line = LineNumber();
        assignment.property = Trim(line.substr(0, equals));
        assignment.text = Trim(line.substr(equals + 1));
        std::size_t dot = 0;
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

    // Whole numbers, quoted strings ('it''s' and #13 character codes, joined), names, and sets
    // of names in brackets.
    static std::optional<Value> ParseValue(const std::string& text)
    {
        if (text.empty())
            return std::nullopt;
        if (text[0] == '\'' || text[0] == '#')
            return ParseString(text);
        if (text[0] == '[') {
            if (text.back() != ']')
                return std::nullopt;
            IdentSet names;
            std::string inner = Trim(text.substr(1, text.size() - 2));
            std::size_t start = 0;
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
            if (error != std::errc() || stop != end)
                return std::nullopt;
            return number;
        }
        if (IsName(text))
            return Identifier{text};
        return std::nullopt;
    }

    static std::optional<Value> ParseString(const std::string& text)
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

    std::string fileName_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

// Applies one assignment to one control, through what its class publishes, or says why it
// cannot.
class Applier : public LayoutValue {
public:
    Applier(const Reader& reader, const std::map<std::string, TNotifyEvent>& handlers, const std::string& formClass)
        : reader_(reader), handlers_(handlers), formClass_(formClass)
    {
    }

    void Apply(TControl& control, const Assignment& a)
    {
        assignment_ = &a;
        control_ = &control;
        const Published::Setter* set = control.LayoutProperties().Find(a.property);
        if (!set)
            Fail("unknown property '" + a.property + "'");
        (*set)(control, *this);
    }

    [[noreturn]] void Fail(const std::string& message) const
    {
        reader_.Fail(assignment_->line,
                     control_->Name + " (" + control_->ClassName() + "): " + message);
    }

    using LayoutValue::Int;

    int Int(long long low, long long high) const override
    {
        const auto* number = std::get_if<long long>(&Raw());
        if (!number || *number < low || *number > high)
            Fail("malformed value in " + Quoted() + ": a whole number from " + std::to_string(low) + " to " +
                 std::to_string(high) + " is needed");
        return static_cast<int>(*number);
    }

    bool Bool() const override
    {
        const auto* ident = std::get_if<Identifier>(&Raw());
        if (ident && ident->name == "True")
            return true;
        if (ident && ident->name == "False")
            return false;
        Fail("malformed value in " + Quoted() + ": True or False is needed");
    }

    std::string String() const override
    {
        const auto* text = std::get_if<std::string>(&Raw());
        if (!text)
            Fail("malformed value in " + Quoted() + ": a quoted text is needed");
        return *text;
    }

    TColor Color() const override
    {
        TColor color = 0;
        if (const auto* ident = std::get_if<Identifier>(&Raw()); ident && IdentToColor(ident->name, color))
            return color;
        if (const auto* number = std::get_if<long long>(&Raw()); number && *number >= INT32_MIN && *number <= INT32_MAX)
            return static_cast<TColor>(*number);
        Fail("malformed value in " + Quoted() + ": a colour is needed");
    }

    TFontStyles Styles() const override
    {
        const auto* names = std::get_if<IdentSet>(&Raw());
        if (!names)
            Fail("malformed value in " + Quoted() + ": a set such as [fsBold] is needed");
        TFontStyles styles = 0;
        for (const std::string& name : *names) {
            if (name == "fsBold") styles |= static_cast<TFontStyles>(TFontStyle::fsBold);
            else if (name == "fsItalic") styles |= static_cast<TFontStyles>(TFontStyle::fsItalic);
            else if (name == "fsUnderline") styles |= static_cast<TFontStyles>(TFontStyle::fsUnderline);
            else if (name == "fsStrikeOut") styles |= static_cast<TFontStyles>(TFontStyle::fsStrikeOut);
            else Fail("malformed value in " + Quoted() + ": unknown font style '" + name + "'");
        }
        return styles;
    }

    TNotifyEvent Handler() const override
    {
        const auto* ident = std::get_if<Identifier>(&Raw());
        if (!ident)
            Fail("malformed value in " + Quoted() + ": a handler name is needed");
        const auto found = handlers_.find(ident->name);
        if (found == handlers_.end())
            Fail(formClass_ + " has no handler '" + ident->name + "'");
        return found->second;
    }

protected:
    std::size_t Choice(const std::vector<std::string>& names) const override
    {
        if (const auto* ident = std::get_if<Identifier>(&Raw()))
            for (std::size_t i = 0; i < names.size(); ++i)
                if (ident->name == names[i])
                    return i;
        Fail("malformed value in " + Quoted() + ": unknown name");
    }

private:
    const Value& Raw() const { return assignment_->value; }
    std::string Quoted() const { return "'" + assignment_->property + "' = " + assignment_->text; }

    const Reader& reader_;
    const std::map<std::string, TNotifyEvent>& handlers_;
    const std::string& formClass_;
    const Assignment* assignment_ = nullptr;
    TControl* control_ = nullptr;
};

std::unique_ptr<TControl> MakeControl(const std::string& className, TComponent* owner)
{
    if (className == "TLabel") return std::make_unique<TLabel>(owner);
    if (className == "TShape") return std::make_unique<TShape>(owner);
    if (className == "TEdit") return std::make_unique<TEdit>(owner);
    if (className == "TButton") return std::make_unique<TButton>(owner);
    if (className == "TMemo") return std::make_unique<TMemo>(owner);
    if (className == "TMediaPlayer") return std::make_unique<TMediaPlayer>(owner);
    return nullptr;
}

} // namespace

namespace {

// Filled before main by the registrations the build generates, read after.
std::map<std::string, std::string_view, std::less<>>& Registry()
{
    static std::map<std::string, std::string_view, std::less<>> layouts;
    return layouts;
}

} // namespace

BuiltInLayout::BuiltInLayout(std::string_view name, std::string_view text)
{
    Registry().insert_or_assign(std::string(name), text);
}

std::string ReadLayoutResource(const std::string& name)
{
    const auto found = Registry().find(name);
    if (found == Registry().end())
        throw ELayoutError(name + ": the layout is not built into the program");
    return std::string(found->second);
}

void LoadLayout(TForm& form, const std::string& text, const std::string& fileName, const FormBindings& bindings,
                std::vector<TControl*>& created)
{
    Reader reader(text, fileName);
    const ObjectBlock root = reader.ReadRoot();
    const std::string formClass = form.ClassName();
    if (root.className != formClass)
        reader.Fail(root.line, "the layout describes " + root.className + ", not " + formClass);

    std::map<std::string, TNotifyEvent> handlers;
    for (const HandlerBinding& handler : bindings.handlers)
        handlers[handler.name] = handler.handler;
    std::map<std::string, const FieldBinding*> fields;
    for (const FieldBinding& field : bindings.fields)
        fields[field.name] = &field;

    Applier applier(reader, handlers, formClass);
    form.Name = root.name;
    for (const Assignment& assignment : root.assignments)
        applier.Apply(form, assignment);

    std::set<std::string> seen;
    for (const ObjectBlock& block : root.children) {
        if (!block.children.empty())
            reader.Fail(block.children.front().line, block.name + " (" + block.className + ") cannot hold other controls");
        if (!seen.insert(block.name).second)
            reader.Fail(block.line, "a second control named '" + block.name + "'");
        const auto field = fields.find(block.name);
        if (field == fields.end())
            reader.Fail(block.line, formClass + " has no field '" + block.name + "'");
        std::unique_ptr<TControl> made = MakeControl(block.className, &form);
        if (!made)
            reader.Fail(block.line, block.name + ": unknown class '" + block.className + "'");
        TControl* control = made.release();  // the form owns it from here on
        control->Name = block.name;
        control->SetParent(&form);
        created.push_back(control);
        if (!field->second->assign(control))
            reader.Fail(block.line, "the field '" + block.name + "' of " + formClass + " cannot hold a " + block.className);
        for (const Assignment& assignment : block.assignments)
            applier.Apply(*control, assignment);
    }

    for (const FieldBinding& field : bindings.fields)
        if (!field.assigned())
            reader.Fail(root.line, "the field '" + field.name + "' of " + formClass + " is not in the layout");
}
