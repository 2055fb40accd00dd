#include "Accessibility.h"

#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

#include <algorithm>
#include <map>

using backend::AccessibleItem;
using backend::AccessibleRole;

namespace {

const TControl* ControlOf(const AccessibleItem& item)
{
    return item.role == AccessibleRole::Table ? nullptr : static_cast<const TControl*>(item.key);
}

const TAccessibleGrid* GridOf(const TForm& form, const AccessibleItem& item)
{
    for (const TAccessibleGrid& grid : form.AccessibleGrids()) {
        if (item.role == AccessibleRole::Table && item.key == &grid)
            return &grid;
        if (item.role == AccessibleRole::Cell &&
            std::find(grid.Cells.begin(), grid.Cells.end(), item.key) != grid.Cells.end())
            return &grid;
    }
    return nullptr;
}

} // namespace

std::vector<AccessibleItem> AccessibleItemsOf(const TForm& form)
{
    // Where each cell of a grid lies in it.
    struct Place {
        const TAccessibleGrid* grid;
        int index;
    };
    std::map<const TControl*, Place> places;
    for (const TAccessibleGrid& grid : form.AccessibleGrids())
        for (int i = 0; i < grid.Rows * grid.Columns; ++i)
            places.emplace(grid.Cells[static_cast<std::size_t>(i)], Place{&grid, i});

    std::vector<AccessibleItem> items;
    std::map<const TAccessibleGrid*, std::size_t> tables;
    for (const TControl* control : form.Controls()) {
        if (!dynamic_cast<const TGraphicControl*>(control))
            continue;
        const auto place = places.find(control);
        if (place == places.end()) {
            AccessibleItem item;
            item.role = dynamic_cast<const TLabel*>(control) ? AccessibleRole::Label : AccessibleRole::Graphic;
            item.key = control;
            items.push_back(std::move(item));
            continue;
        }
        const TAccessibleGrid* grid = place->second.grid;
        if (!tables.contains(grid)) {
            tables.emplace(grid, items.size());
            AccessibleItem table;
            table.role = AccessibleRole::Table;
            table.key = grid;
            table.rows = grid->Rows;
            table.columns = grid->Columns;
            table.cells.resize(grid->Cells.size());
            items.push_back(std::move(table));
        }
        const int index = place->second.index;
        AccessibleItem& cell = items[tables.at(grid)].cells[static_cast<std::size_t>(index)];
        cell.role = AccessibleRole::Cell;
        cell.key = control;
        cell.row = index / grid->Columns;
        cell.column = index % grid->Columns;
    }
    return items;
}

std::string AccessibleNameOf(const TForm& form, const AccessibleItem& item)
{
    const TControl* control = ControlOf(item);
    switch (item.role) {
    case AccessibleRole::Table:
        return static_cast<const TAccessibleGrid*>(item.key)->Name;
    case AccessibleRole::Cell:
        if (const TAccessibleGrid* grid = GridOf(form, item); grid && grid->CellName)
            return grid->CellName(item.row + 1, item.column + 1);
        break;
    case AccessibleRole::Label:
        if (control->AccessibleName.Get().empty())
            return DisplayText(control->Caption);
        break;
    case AccessibleRole::Graphic:
        break;
    }
    return control->AccessibleName;
}

backend::Rect AccessibleBoxOf(const TForm&, const AccessibleItem& item)
{
    if (const TControl* control = ControlOf(item))
        return {control->Left, control->Top, control->Width, control->Height};
    if (item.cells.empty())
        return {};
    const TControl* first = ControlOf(item.cells.front());
    int left = first->Left, top = first->Top, right = left, bottom = top;
    for (const AccessibleItem& cell : item.cells) {
        const TControl* control = ControlOf(cell);
        left = std::min<int>(left, control->Left);
        top = std::min<int>(top, control->Top);
        right = std::max<int>(right, control->Left + control->Width);
        bottom = std::max<int>(bottom, control->Top + control->Height);
    }
    return {left, top, right - left, bottom - top};
}

bool AccessibleVisibleOf(const TForm&, const AccessibleItem& item)
{
    if (const TControl* control = ControlOf(item))
        return control->Visible;
    return std::any_of(item.cells.begin(), item.cells.end(),
                       [](const AccessibleItem& cell) { return ControlOf(cell)->Visible.Get(); });
}
