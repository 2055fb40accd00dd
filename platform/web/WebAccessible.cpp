// What a screen reader finds on the window's canvas: the core's painted items as an invisible
// layer of the page above it, and their new names said in its live region.

#include "WebBackend_p.h"

#include "PageCalls.h"

namespace webbackend {

void WebWindow::AccessibleNameChanged(backend::AccessiblePlace place)
{
    // Items still to be described come with their names as they are then.
    if (describePending_)
        return;
    if (const backend::AccessibleItem* item = events_.AccessibleItemAt(place))
        web_access_rename(id_, place.item, place.cell, events_.AccessibleName(*item).c_str());
}

void WebWindow::AccessibleItemsChanged()
{
    DescribeAccessible();
}

void WebWindow::DescribeDue()
{
    if (describePending_)
        DescribeAccessible();
}

void WebWindow::DescribeAccessible()
{
    // Asked only once the window has shown: the items are first described then, and the core
    // tells of a change only to items described.
    describePending_ = false;
    web_access_clear(id_);
    for (const backend::AccessibleItem& item : events_.AccessibleItems()) {
        const backend::Rect box = events_.AccessibleBox(item);
        const pagecode::AccessRole role = item.role == backend::AccessibleRole::Label     ? pagecode::Label
                                          : item.role == backend::AccessibleRole::Graphic ? pagecode::Graphic
                                                                                           : pagecode::Table;
        web_access_item(id_, role, events_.AccessibleName(item).c_str(), box.left, box.top, box.width, box.height,
                        Flag(events_.AccessibleVisible(item)), item.rows, item.columns);
        for (const backend::AccessibleItem& cell : item.cells) {
            const backend::Rect place = events_.AccessibleBox(cell);
            web_access_cell(id_, cell.row, cell.column, events_.AccessibleName(cell).c_str(), place.left, place.top,
                            place.width, place.height, Flag(events_.AccessibleVisible(cell)));
        }
    }
}

} // namespace webbackend
