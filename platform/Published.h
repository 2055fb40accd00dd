#pragma once

// What a control class publishes to the layout description: its name, by which a layout
// creates it, and the properties a layout may set on it, each with the way its value is read.
// Every class registers and lists its own beside itself; a class or a property not listed is an
// error in the layout, never silently dropped.

#include "Classes.h"
#include "Graphics.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

class TControl;

// One assignment's value, read as its property needs it. A value of the wrong kind stops the
// layout with the file, the line and the name.
class LayoutValue {
public:
    virtual ~LayoutValue() = default;
    virtual int Int(long long low, long long high) const = 0;
    int Int() const { return Int(-100000, 100000); }
    virtual bool Bool() const = 0;
    virtual std::string String() const = 0;
    virtual TColor Color() const = 0;
    virtual TFontStyles Styles() const = 0;
    // The form class's handler that the value names.
    virtual TNotifyEvent Handler() const = 0;

    // One of the given names.
    template <typename E>
    E Enum(std::initializer_list<std::pair<const char*, E>> names) const
    {
        std::vector<std::string> written;
        for (const auto& named : names)
            written.emplace_back(named.first);
        return std::data(names)[Choice(written)].second;
    }

protected:
    // Where the value is among `names`.
    virtual std::size_t Choice(const std::vector<std::string>& names) const = 0;
};

class Published {
public:
    using Setter = std::function<void(TControl&, const LayoutValue&)>;

    // Publishes `name` on controls of class C (or of a class derived from it).
    template <typename C>
    Published& Add(const std::string& name, void (*set)(C&, const LayoutValue&))
    {
        setters_[name] = [set](TControl& control, const LayoutValue& value) { set(static_cast<C&>(control), value); };
        return *this;
    }

    // The setter of a published property; none for a name the class does not publish.
    const Setter* Find(const std::string& name) const
    {
        const auto found = setters_.find(name);
        return found == setters_.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, Setter> setters_;
};

// A new control of the class registered under `className`, owned (and so destroyed) by `owner`;
// none for a name no class is registered under.
TControl* MakeLayoutControl(const std::string& className, TComponent& owner);

void RegisterLayoutClass(const std::string& className, TControl* (*make)(TComponent& owner));

// Registers class C under `className` as the program starts. Each class's header defines one as
// an inline variable beside the class, so that every program that includes the header has the
// class registered: a registration in the class's source would be linked only when something
// else of that source is (a static library's source is linked by what it is used for, and
// whether a use of the class alone is enough differs between compilers).
template <typename C>
struct LayoutClass {
    explicit LayoutClass(const char* className)
    {
        RegisterLayoutClass(className, [](TComponent& owner) -> TControl* { return new C(&owner); });
    }
};
