#pragma once

// What assistive technology (a screen reader, a magnifier) finds on a form's surface: the
// painted controls, which are no windows of their own and so are invisible to it unless the
// platform describes them. Windowed controls describe themselves.
//
// Nothing here is made before such technology asks: a form that nobody inspects never builds
// its items.

#include <string>
#include <vector>

class TControl;
class TForm;
struct TAccessibleGrid;

enum class AccessibleRole {
    Label,    // a label: its caption is its name
    Graphic,  // a shape on its own
    Table,    // a grid of shapes
    Cell,     // one shape of a grid
};

// One painted thing as assistive technology sees it. A table holds its cells row by row.
struct AccessibleItem {
    AccessibleRole role = AccessibleRole::Graphic;
    const TControl* control = nullptr;      // none for a table
    const TAccessibleGrid* grid = nullptr;  // a table's, or its cell's
    int row = 0, column = 0;                // a cell's place, counted from 1
    std::vector<AccessibleItem> cells;
};

// The surface's painted controls in creation order; each grid stands where its first cell was
// created, and its cells are found only inside it.
std::vector<AccessibleItem> AccessibleItems(const TForm& form);

std::string AccessibleNameOf(const AccessibleItem& item);

// The item's box on the surface: the control's own, or the smallest one around a table's cells.
struct AccessibleBox {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const AccessibleBox&, const AccessibleBox&) = default;
};
AccessibleBox AccessibleBoxOf(const AccessibleItem& item);

// Whether the item is shown: a hidden control, or a table whose every cell is hidden, is not.
bool AccessibleVisible(const AccessibleItem& item);
