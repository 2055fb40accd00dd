#pragma once

// One assignment of a layout description applied to one control, through what its class
// publishes; a property it does not publish, or a value of the wrong kind, stops with the file,
// the line and the name.

#include "LayoutParser.h"
#include "Published.h"

#include <map>
#include <string>
#include <vector>

namespace layout {

class Applier : public LayoutValue {
public:
    Applier(const Reader& reader, const std::map<std::string, TNotifyEvent>& handlers, const std::string& formClass);

    void Apply(TControl& control, const Assignment& a);
    [[noreturn]] void Fail(const std::string& message) const;

    using LayoutValue::Int;
    int Int(long long low, long long high) const override;
    bool Bool() const override;
    std::string String() const override;
    TColor Color() const override;
    TFontStyles Styles() const override;
    TNotifyEvent Handler() const override;

protected:
    std::size_t Choice(const std::vector<std::string>& names) const override;

private:
    const Value& Raw() const { return assignment_->value; }
    std::string Quoted() const { return "'" + assignment_->property + "' = " + assignment_->text; }

    const Reader& reader_;
    const std::map<std::string, TNotifyEvent>& handlers_;
    const std::string& formClass_;
    const Assignment* assignment_ = nullptr;
    TControl* control_ = nullptr;
};

} // namespace layout
