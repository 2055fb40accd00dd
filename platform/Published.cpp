/*
 * Keeps the table from class name to factory function through which a layout's controls are made
 * by name.
 */
#include "Published.h"

namespace {

using MakeControl = TControl* (*)(TComponent& owner);

// Filled before main by each class's registration, read after.
std::map<std::string, MakeControl, std::less<>>& Classes()
{
    // Local to the function, so it exists whichever source's registration runs first.
    static std::map<std::string, MakeControl, std::less<>> classes;
    return classes;
}

} // namespace

void RegisterLayoutClass(const std::string& className, MakeControl make)
{
    Classes().insert_or_assign(className, make);
}

TControl* MakeLayoutControl(const std::string& className, TComponent& owner)
{
    const auto found = Classes().find(className);
    return found == Classes().end() ? nullptr : found->second(owner);
}
