#pragma once

// The painted controls for assistive technology on Qt: the window's surface gets accessible
// children for the items the core describes, a table among them for each grid, all reaching the
// desktop's accessibility bus (AT-SPI) through Qt's own bridge. The window's announcements of
// them (FormWindow::AccessibleNameChanged and AccessibleItemsChanged) are made beside them.

#include "backend/Backend.h"

class QWidget;

namespace qtbackend {

// Lets Qt find the painted controls of every form surface from now on. Costs nothing until
// assistive technology asks for something.
void InstallAccessibility();

// Drops what was built for the surface's painted items; unless `forGood`, it is built again
// when next asked for.
void ForgetAccessible(const QWidget* surface, bool forGood);

} // namespace qtbackend
