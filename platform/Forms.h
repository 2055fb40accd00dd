#pragma once

// What a unit of the game includes for its form: the form class, how the form class meets its
// layout (its fields and handlers), the layout's error, and the application that runs the forms.

#include "Application.h"
#include "Form.h"
#include "FormBindings.h"
#include "LayoutError.h"
