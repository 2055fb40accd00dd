#include "BuiltInLayouts.h"
#include "LayoutError.h"

#include <map>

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

