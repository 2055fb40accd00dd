#include "Accessibility.h"

#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

#include <algorithm>
#include <map>

std::vector<AccessibleItem> AccessibleItems(const TForm& form)
{
    // Where each cell of a grid lies in it.
    struct Place {
        const TAccessibleGrid* grid;
        int row, column;
    };
    std::map<const TControl*, Place> places;
    for (const TAccessibleGrid& grid : form.AccessibleGrids())
        for (int i = 0; i < grid.Rows * grid.Columns; ++i)
            places.emplace(grid.Cells[static_cast<std::size_t>(i)],
                           Place{&grid, i / grid.Columns + 1, i % grid.Columns + 1});

    std::vector<AccessibleItem> items;
    std::map<const TAccessibleGrid*, std::size_t> tables;
    for (const TControl* control : form.Controls()) {
        if (!dynamic_cast<const TGraphicControl*>(control))
            continue;
        const auto place = places.find(control);
        if (place == places.end()) {
            AccessibleItem item;
            item.role = dynamic_cast<const TLabel*>(control) ? AccessibleRole::Label : AccessibleRole::Graphic;
            item.control = control;
            items.push_back(std::move(item));
            continue;
        }
        const TAccessibleGrid* grid = place->second.grid;
        if (!tables.contains(grid)) {
            tables.emplace(grid, items.size());
            AccessibleItem table;
            table.role = AccessibleRole::Table;
            table.grid = grid;
            table.cells.resize(grid->Cells.size());
            items.push_back(std::move(table));
        }
        AccessibleItem& cell = items[tables.at(grid)].cells[static_cast<std::size_t>(
            (place->second.row - 1) * grid->Columns + place->second.column - 1)];
        cell.role = AccessibleRole::Cell;
        cell.control = control;
        cell.grid = grid;
        cell.row = place->second.row;
        cell.column = place->second.column;
    }
    return items;
}

std::string AccessibleNameOf(const AccessibleItem& item)
{
    switch (item.role) {
    case AccessibleRole::Table:
        return item.grid->Name;
    case AccessibleRole::Cell:
        if (item.grid->CellName)
            return item.grid->CellName(item.row, item.column);
        return item.control->AccessibleName;
    case AccessibleRole::Label:
        if (!item.control->AccessibleName.Get().empty())
            return item.control->AccessibleName;
        return DisplayText(item.control->Caption);
    case AccessibleRole::Graphic:
        break;
    }
    return item.control->AccessibleName;
}

AccessibleBox AccessibleBoxOf(const AccessibleItem& item)
{
    if (item.control)
        return {item.control->Left, item.control->Top, item.control->Width, item.control->Height};
    if (item.cells.empty())
        return {};
    int left = item.cells.front().control->Left, top = item.cells.front().control->Top;
    int right = left, bottom = top;
    for (const AccessibleItem& cell : item.cells) {
        left = std::min<int>(left, cell.control->Left);
        top = std::min<int>(top, cell.control->Top);
        right = std::max<int>(right, cell.control->Left + cell.control->Width);
        bottom = std::max<int>(bottom, cell.control->Top + cell.control->Height);
    }
    return {left, top, right - left, bottom - top};
}

bool AccessibleVisible(const AccessibleItem& item)
{
    if (item.control)
        return item.control->Visible;
    return std::any_of(item.cells.begin(), item.cells.end(),
                       [](const AccessibleItem& cell) { return cell.control->Visible.Get(); });
}
