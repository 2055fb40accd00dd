// Builds a form from a layout description. Every name must meet its field or handler in the
// form class and every property must be one its control has; anything else stops with the file,
// the line and the name, so a typo can never leave a control or a handler silently missing.

#include "Layout.h"

#include "Controls.h"
#include "FormBindings.h"
#include "LayoutApplier.h"
#include "LayoutParser.h"
#include "Published.h"

#include <map>
#include <set>

void LoadLayout(TControl& form, ControlContainer& container, const std::string& text, const std::string& fileName,
                const FormBindings& bindings, std::vector<TControl*>& created)
{
    layout::Reader reader(text, fileName);
    const layout::ObjectBlock root = reader.ReadRoot();
    const std::string formClass = form.ClassName();
    if (root.className != formClass)
        reader.Fail(root.line, "the layout describes " + root.className + ", not " + formClass);

    std::map<std::string, TNotifyEvent> handlers;
    for (const HandlerBinding& handler : bindings.handlers)
        handlers[handler.name] = handler.handler;
    std::map<std::string, const FieldBinding*> fields;
    for (const FieldBinding& field : bindings.fields)
        fields[field.name] = &field;

    layout::Applier applier(reader, handlers, formClass);
    form.Name = root.name;
    for (const layout::Assignment& assignment : root.assignments)
        applier.Apply(form, assignment);

    std::set<std::string> seen;
    for (const layout::ObjectBlock& block : root.children) {
        if (!block.children.empty())
            reader.Fail(block.children.front().line, block.name + " (" + block.className + ") cannot hold other controls");
        if (!seen.insert(block.name).second)
            reader.Fail(block.line, "a second control named '" + block.name + "'");
        const auto field = fields.find(block.name);
        if (field == fields.end())
            reader.Fail(block.line, formClass + " has no field '" + block.name + "'");
        TControl* control = MakeLayoutControl(block.className, form);
        if (!control)
            reader.Fail(block.line, block.name + ": unknown class '" + block.className + "'");
        control->Name = block.name;
        control->SetParent(&container);
        created.push_back(control);
        if (!field->second->assign(control))
            reader.Fail(block.line, "the field '" + block.name + "' of " + formClass + " cannot hold a " + block.className);
        for (const layout::Assignment& assignment : block.assignments)
            applier.Apply(*control, assignment);
    }

    for (const FieldBinding& field : bindings.fields)
        if (!field.assigned())
            reader.Fail(root.line, "the field '" + field.name + "' of " + formClass + " is not in the layout");
}
