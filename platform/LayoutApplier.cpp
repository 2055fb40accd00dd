/*
 * Carries one parsed assignment to the control it belongs to. Apply remembers the assignment and
 * the control, finds the setter the control's class publishes, and calls it with the applier
 * itself as the value source. The setter then asks for the type it needs, and that reader checks
 * the remembered value. The readers and Fail therefore work only once Apply has set both pointers.
 */
#include "LayoutApplier.h"
#include "Controls.h"

#include <cstdint>

namespace layout {

// All three arguments are kept as references, so they must outlive the applier.
Applier::Applier(const Reader& reader, const std::map<std::string, TNotifyEvent>& handlers, const std::string& formClass)
    : reader_(reader), handlers_(handlers), formClass_(formClass)
{
}

void Applier::Apply(TControl& control, const Assignment& a)
{
    // Both are stored before the lookup because Fail reads them for its line number and control
    // name.
    assignment_ = &a;
    control_ = &control;
    // The name is looked up whole, with any dots still in it.
    const Published::Setter* set = control.LayoutProperties().Find(a.property);
    if (!set)
        Fail("unknown property '" + a.property + "'");
    (*set)(control, *this);
}

void Applier::Fail(const std::string& message) const
{
    reader_.Fail(assignment_->line,
                 control_->Name + " (" + control_->ClassName() + "): " + message);
}

int Applier::Int(long long low, long long high) const
{
    const auto* number = std::get_if<long long>(&Raw());
    // Both ends are allowed. The check is made on the long long, so the narrowing below loses
    // nothing as long as the caller's bounds fit an int.
    if (!number || *number < low || *number > high)
        Fail("malformed value in " + Quoted() + ": a whole number from " + std::to_string(low) + " to " +
             std::to_string(high) + " is needed");
    return static_cast<int>(*number);
}

bool Applier::Bool() const
{
    const auto* ident = std::get_if<Identifier>(&Raw());
    if (ident && ident->name == "True")
        return true;
    if (ident && ident->name == "False")
        return false;
    Fail("malformed value in " + Quoted() + ": True or False is needed");
}

std::string Applier::String() const
{
    const auto* text = std::get_if<std::string>(&Raw());
    if (!text)
        Fail("malformed value in " + Quoted() + ": a quoted text is needed");
    return *text;
}

TColor Applier::Color() const
{
    TColor color = 0;
    if (const auto* ident = std::get_if<Identifier>(&Raw()); ident && IdentToColor(ident->name, color))
        return color;
    // System colours are negative as numbers: -16777201 is 0xFF00000F, clBtnFace. The same bits
    // written as 4278190095 exceed INT32_MAX and are refused.
    if (const auto* number = std::get_if<long long>(&Raw()); number && *number >= INT32_MIN && *number <= INT32_MAX)
        return static_cast<TColor>(*number);
    Fail("malformed value in " + Quoted() + ": a colour is needed");
}

TFontStyles Applier::Styles() const
{
    const auto* names = std::get_if<IdentSet>(&Raw());
    if (!names)
        Fail("malformed value in " + Quoted() + ": a set such as [fsBold] is needed");
    // Names combine as bits, so [fsBold, fsUnderline] gives 1 | 4 = 5, a repeated name changes
    // nothing and [] gives 0.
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

TNotifyEvent Applier::Handler() const
{
    const auto* ident = std::get_if<Identifier>(&Raw());
    if (!ident)
        Fail("malformed value in " + Quoted() + ": a handler name is needed");
    const auto found = handlers_.find(ident->name);
    if (found == handlers_.end())
        Fail(formClass_ + " has no handler '" + ident->name + "'");
    return found->second;
}

std::size_t Applier::Choice(const std::vector<std::string>& names) const
{
    // The result is the position in `names`, so the order of the caller's list carries the
    // meaning.
    if (const auto* ident = std::get_if<Identifier>(&Raw()))
        for (std::size_t i = 0; i < names.size(); ++i)
            if (ident->name == names[i])
                return i;
    Fail("malformed value in " + Quoted() + ": unknown name");
}

} // namespace layout
