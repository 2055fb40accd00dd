#pragma once

// What assistive technology (a screen reader, a magnifier) finds on a form's surface: the
// painted controls, which are no windows of their own and so are unknown to it unless the form
// describes them. Windowed controls describe themselves through their peers.
//
// The form's window asks for these only when such technology asks it; a form nobody inspects
// never builds them.

#include "backend/Backend.h"

#include <string>
#include <vector>

class TForm;

// The surface's painted controls in creation order; each grid stands where its first cell was
// created, and its cells are found only inside it.
std::vector<backend::AccessibleItem> AccessibleItemsOf(const TForm& form);

std::string AccessibleNameOf(const TForm& form, const backend::AccessibleItem& item);
// The control's own box, or the smallest one around a table's cells.
backend::Rect AccessibleBoxOf(const TForm& form, const backend::AccessibleItem& item);
// A hidden control is not shown, nor a table whose every cell is hidden.
bool AccessibleVisibleOf(const TForm& form, const backend::AccessibleItem& item);
