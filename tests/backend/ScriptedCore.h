#pragma once

// A stand-in for the core that paints a scripted list of shapes and texts, gives the first focus,
// and keeps the focus chain and the record of what assistive technology heard as the core does:
// what the backend contract suite and a backend's own window tests drive a window with.

#include "Accessibility.h"
#include "FocusChain.h"
#include "backend/Backend.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// The core's resolution of a layout's face (BackendTypes.h, not included: the system's headers
// take some of the colour names it brings for their own).
void ResolveFace(backend::Font& font);

namespace contract {

inline constexpr backend::Colour kBackground{0, 0, 128};
inline constexpr backend::Colour kBlack{0, 0, 0};
inline constexpr backend::Colour kWhite{255, 255, 255};
inline constexpr backend::Colour kRed{255, 0, 0};
inline constexpr backend::Colour kYellow{255, 255, 0};
inline constexpr backend::Colour kLime{0, 255, 0};

// One thing the stand-in paints, in the order of the list.
struct Painted {
    enum Kind { Rectangle, Ellipse, Text } kind = Rectangle;
    backend::Rect box;
    backend::Pen pen;
    backend::Brush brush;
    std::string text;
    backend::Font font;
    backend::Colour colour;
};

inline Painted Square(backend::Rect box, backend::Colour fill)
{
    return {Painted::Rectangle, box, {true, kBlack, 1}, {true, fill}, {}, {}, {}};
}

inline Painted Circle(backend::Rect box, backend::Colour fill)
{
    return {Painted::Ellipse, box, {true, kBlack, 1}, {true, fill}, {}, {}, {}};
}

// A font as the core gives it, its face resolved.
inline backend::Font CoreFont(std::string name, int height, bool bold = false)
{
    backend::Font font;
    font.name = std::move(name);
    font.height = height;
    font.bold = bold;
    ResolveFace(font);
    return font;
}

inline Painted Words(backend::Rect box, std::string text, backend::Colour colour, int height = -24)
{
    return {Painted::Text, box, {}, {}, std::move(text), CoreFont("Arial", height, true), colour};
}

// What the core would be: it paints the background and the list, gives the first focus, and keeps
// the focus chain and the record of what assistive technology heard as the core does.
class ScriptedCore : public backend::WindowEvents {
public:
    // Whether a control can take the focus, as the core knows it from its own properties.
    std::map<const backend::ControlPeer*, bool> blocked;
    FocusChain focus{[this](const backend::ControlPeer& peer) { return !blocked[&peer]; }};
    std::vector<Painted> painted;
    int paints = 0;

    void Paint(backend::Canvas& canvas) override
    {
        ++paints;
        canvas.FillRect(canvas.Bounds(), kBackground);
        for (const Painted& item : painted) {
            if (item.kind == Painted::Text)
                canvas.Text(item.box, item.text, item.font, item.colour);
            else
                canvas.Shape(item.kind == Painted::Ellipse ? backend::ShapeKind::Ellipse : backend::ShapeKind::Rectangle,
                             item.box, item.pen, item.brush);
        }
    }
    backend::ControlPeer* TabPressed(bool backwards) override { return focus.Next(backwards); }

    // What assistive technology is told of the painted items, by their keys.
    std::vector<backend::AccessibleItem> accessible;
    std::map<const void*, std::string> names;
    std::map<const void*, backend::Rect> boxes;
    std::map<const void*, bool> hidden;
    int described = 0;  // how often the items were described
    backend::Window* window = nullptr;

    // An item's look changed, or the items did, as the core tells the window.
    void LookChanged(const void* key)
    {
        if (const auto place = record.Changed(key))
            window->AccessibleNameChanged(*place);
    }
    void ItemsChanged()
    {
        if (record.Forget())
            window->AccessibleItemsChanged();
    }

    const std::vector<backend::AccessibleItem>& AccessibleItems() override { return record.Items(); }
    std::string AccessibleName(const backend::AccessibleItem& item) override { return names[item.key]; }
    backend::Rect AccessibleBox(const backend::AccessibleItem& item) override { return boxes[item.key]; }
    bool AccessibleVisible(const backend::AccessibleItem& item) override { return !hidden[item.key]; }

private:
    AccessibleRecord record{[this] {
                                ++described;
                                return accessible;
                            },
                            [this](const backend::AccessibleItem& item) { return names[item.key]; }};
};

// A heading, a disc and a board of two rows and three columns, painted and described to the core:
// what the accessibility tests read back.
struct DescribedBoard {
    int heading = 0, disc = 0, board = 0;
    int cells[6] = {};

    static std::string CellName(int index, const char* what)
    {
        return "rij " + std::to_string(index / 3 + 1) + ", kolom " + std::to_string(index % 3 + 1) + ": " + what;
    }

    void DescribeTo(ScriptedCore& core)
    {
        using backend::AccessibleItem;
        using backend::AccessibleRole;
        auto describe = [&core](const int& key, AccessibleRole role, const std::string& name, backend::Rect box) {
            AccessibleItem item;
            item.role = role;
            item.key = &key;
            core.accessible.push_back(item);
            core.names[&key] = name;
            core.boxes[&key] = box;
        };
        describe(heading, AccessibleRole::Label, "TORNAKEL!!!", {10, 10, 100, 20});
        describe(disc, AccessibleRole::Graphic, "Speler 1", {150, 10, 40, 40});
        AccessibleItem table;
        table.role = AccessibleRole::Table;
        table.key = &board;
        table.rows = 2;
        table.columns = 3;
        core.names[&board] = "Speelbord";
        core.boxes[&board] = {10, 60, 88, 59};
        for (int i = 0; i < 6; ++i) {
            AccessibleItem cell;
            cell.role = AccessibleRole::Cell;
            cell.key = &cells[i];
            cell.row = i / 3;
            cell.column = i % 3;
            core.names[&cells[i]] = CellName(i, "leeg");
            core.boxes[&cells[i]] = {10 + 29 * cell.column, 60 + 29 * cell.row, 30, 30};
            table.cells.push_back(cell);
        }
        core.accessible.push_back(table);
        for (const AccessibleItem& item : core.accessible)
            for (const AccessibleItem& cell : item.cells.empty() ? std::vector<AccessibleItem>{item} : item.cells)
                if (cell.role != AccessibleRole::Table)
                    core.painted.push_back(Square(core.boxes[cell.key], kWhite));
    }

    // Beside the board: an entry box named by the core, a disabled one, and a button above them,
    // each made by `add`, the fixture's own AddControl.
    template <typename Add>
    static void AddControls(Add add)
    {
        add(backend::ControlKind::Edit, "Edit1", backend::Rect{200, 60, 80, 21}, true)
            ->SetAccessibleName("Kolom voor speler 1 (rood)");
        add(backend::ControlKind::Edit, "Edit2", backend::Rect{200, 90, 80, 21}, false)
            ->SetAccessibleName("Kolom voor speler 2 (geel)");
        add(backend::ControlKind::Button, "Button1", backend::Rect{200, 120, 80, 25}, true);
    }
};

} // namespace contract
