#include "Accessibility.h"

#include "Controls.h"
#include "TextDecoding.h"

#include <algorithm>
#include <map>

using backend::AccessibleItem;
using backend::AccessibleRole;

namespace {

const TControl* ControlOf(const AccessibleItem& item)
{
    return item.role == AccessibleRole::Table ? nullptr : static_cast<const TControl*>(item.key);
}

const TAccessibleGrid* GridOf(const AccessibleSurface& surface, const AccessibleItem& item)
{
    for (const TAccessibleGrid& grid : surface.grids) {
        if (item.role == AccessibleRole::Table && item.key == &grid)
            return &grid;
        if (item.role == AccessibleRole::Cell &&
            std::find(grid.Cells.begin(), grid.Cells.end(), item.key) != grid.Cells.end())
            return &grid;
    }
    return nullptr;
}

} // namespace

AccessibleRecord::AccessibleRecord(Describe describe, Name name)
    : describe_(std::move(describe)), name_(std::move(name))
{
}

const std::vector<AccessibleItem>& AccessibleRecord::Items()
{
    if (!described_) {
        described_ = true;
        items_ = describe_();
        heard_.clear();
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const AccessibleItem& item = items_[i];
            heard_[item.key] = {{static_cast<int>(i), -1}, name_(item)};
            for (std::size_t c = 0; c < item.cells.size(); ++c)
                heard_[item.cells[c].key] = {{static_cast<int>(i), static_cast<int>(c)}, name_(item.cells[c])};
        }
    }
    return items_;
}

std::optional<backend::AccessiblePlace> AccessibleRecord::Changed(const void* key)
{
    if (!described_)
        return std::nullopt;  // nobody has heard a name yet
    const auto found = heard_.find(key);
    if (found == heard_.end())
        return std::nullopt;
    Heard& heard = found->second;
    const AccessibleItem& item = heard.place.cell < 0
                                     ? items_[static_cast<std::size_t>(heard.place.item)]
                                     : items_[static_cast<std::size_t>(heard.place.item)]
                                           .cells[static_cast<std::size_t>(heard.place.cell)];
    std::string name = name_(item);
    if (name == heard.name)
        return std::nullopt;
    heard.name = std::move(name);
    return heard.place;
}

bool AccessibleRecord::Forget()
{
    const bool described = described_;
    described_ = false;
    items_.clear();
    heard_.clear();
    return described;
}

const AccessibleItem* backend::WindowEvents::AccessibleItemAt(AccessiblePlace place)
{
    const std::vector<AccessibleItem>& items = AccessibleItems();
    if (place.item < 0 || place.item >= static_cast<int>(items.size()))
        return nullptr;
    const AccessibleItem& item = items[static_cast<std::size_t>(place.item)];
    if (place.cell < 0)
        return &item;
    return place.cell < static_cast<int>(item.cells.size()) ? &item.cells[static_cast<std::size_t>(place.cell)] : nullptr;
}

std::optional<backend::AccessiblePlace> backend::WindowEvents::AccessibleItemAt(int x, int y)
{
    // The last one that holds the point, as a later item is painted over an earlier one.
    const auto top = [this, x, y](const std::vector<AccessibleItem>& candidates) {
        for (std::size_t i = candidates.size(); i-- > 0;) {
            const backend::Rect box = AccessibleBox(candidates[i]);
            if (AccessibleVisible(candidates[i]) && x >= box.left && x < box.left + box.width && y >= box.top &&
                y < box.top + box.height)
                return static_cast<int>(i);
        }
        return -1;
    };
    const std::vector<AccessibleItem>& items = AccessibleItems();
    const int item = top(items);
    if (item < 0)
        return std::nullopt;
    return AccessiblePlace{item, top(items[static_cast<std::size_t>(item)].cells)};
}

std::vector<AccessibleItem> AccessibleItemsOf(const AccessibleSurface& surface)
{
    // Where each cell of a grid lies in it.
    struct Place {
        const TAccessibleGrid* grid;
        int index;
    };
    std::map<const TControl*, Place> places;
    for (const TAccessibleGrid& grid : surface.grids)
        for (int i = 0; i < grid.Rows * grid.Columns; ++i)
            places.emplace(grid.Cells[static_cast<std::size_t>(i)], Place{&grid, i});

    std::vector<AccessibleItem> items;
    std::map<const TAccessibleGrid*, std::size_t> tables;
    for (const TControl* control : surface.controls) {
        const auto* graphic = dynamic_cast<const TGraphicControl*>(control);
        if (!graphic)
            continue;
        const auto place = places.find(control);
        if (place == places.end()) {
            AccessibleItem item;
            item.role = graphic->AccessibleRole();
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

std::string AccessibleNameOf(const AccessibleSurface& surface, const AccessibleItem& item)
{
    const TControl* control = ControlOf(item);
    switch (item.role) {
    case AccessibleRole::Table:
        return static_cast<const TAccessibleGrid*>(item.key)->Name;
    case AccessibleRole::Cell:
        if (const TAccessibleGrid* grid = GridOf(surface, item); grid && grid->CellName)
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

backend::Rect AccessibleBoxOf(const AccessibleItem& item)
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

bool AccessibleVisibleOf(const AccessibleItem& item)
{
    if (const TControl* control = ControlOf(item))
        return control->Visible;
    return std::any_of(item.cells.begin(), item.cells.end(),
                       [](const AccessibleItem& cell) { return ControlOf(cell)->Visible.Get(); });
}
