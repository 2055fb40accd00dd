#pragma once

// What assistive technology (a screen reader, a magnifier) finds on a form's surface: the
// painted controls, which are no windows of their own and so are unknown to it unless the form
// describes them. Windowed controls describe themselves through their peers.
//
// The form's window asks for these only when such technology asks it; a form nobody inspects
// never builds them.

#include "AccessibleGrid.h"
#include "backend/Backend.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class TControl;

// What assistive technology has been told of a surface's painted items, for every backend alike:
// the items are described the first time it asks, and from then on a changed look is announced
// when it changed the item's name from the one last heard.
class AccessibleRecord {
public:
    using Describe = std::function<std::vector<backend::AccessibleItem>()>;
    using Name = std::function<std::string(const backend::AccessibleItem&)>;

    AccessibleRecord(Describe describe, Name name);

    // The items, described at the first call (their names taken down as heard); the same list
    // until Forget.
    const std::vector<backend::AccessibleItem>& Items();

    // The look of the item with `key` changed: its place, when the items have been described and
    // its name is no longer the one last heard (it is heard now); nothing otherwise.
    std::optional<backend::AccessiblePlace> Changed(const void* key);

    // The items are no longer those described; true when they had been, and the window must be
    // told.
    bool Forget();

private:
    struct Heard {
        backend::AccessiblePlace place;
        std::string name;
    };
    Describe describe_;
    Name name_;
    bool described_ = false;
    std::vector<backend::AccessibleItem> items_;
    std::map<const void*, Heard> heard_;
};

// A form's surface as assistive technology finds it: its controls in creation order and the
// tables it makes of some of them.
struct AccessibleSurface {
    const std::vector<TControl*>& controls;
    const std::vector<TAccessibleGrid>& grids;
};

// The surface's painted controls in creation order; each grid stands where its first cell was
// created, and its cells are found only inside it.
std::vector<backend::AccessibleItem> AccessibleItemsOf(const AccessibleSurface& surface);

std::string AccessibleNameOf(const AccessibleSurface& surface, const backend::AccessibleItem& item);
// The control's own box, or the smallest one around a table's cells.
backend::Rect AccessibleBoxOf(const backend::AccessibleItem& item);
// A hidden control is not shown, nor a table whose every cell is hidden.
bool AccessibleVisibleOf(const backend::AccessibleItem& item);
