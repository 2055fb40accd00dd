#pragma once

// The reader of layout descriptions, which builds a form from one.

#include <string>
#include <vector>

class ControlContainer;
class TControl;
struct FormBindings;

// Builds `form` from the layout `text` (named `fileName` in its errors), meeting each name with
// its field or handler in `bindings`; the controls it makes are owned by `form`, shown by
// `container` (the same form) and added to `created`, in order.
void LoadLayout(TControl& form, ControlContainer& container, const std::string& text, const std::string& fileName,
                const FormBindings& bindings, std::vector<TControl*>& created);
