#pragma once

// What the backend contract suite asks of the desktop under a backend, beyond Backend.h: turning
// the event loop, a player's keys, where the desktop's focus is, the pixels the window shows, and
// a message box read while it is open. One implementation a backend (qt/Probe.cpp,
// win32/Probe.cpp), so that the contract itself names no toolkit.

#include "backend/Backend.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace contract::probe {

// The backend's toolkit, started for the test program's life (made in main).
class Toolkit {
public:
    Toolkit();
    ~Toolkit();
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;
};

// Handles the event loop's events for a while, so that what was asked of a window (showing,
// painting, moving, the focus) has happened.
void Settle(std::chrono::milliseconds time = std::chrono::milliseconds(60));

// Makes the window the active one on the desktop, as a player's click on its title does.
void Activate(const backend::Window& window);
// Whether the window is the active one.
bool IsActive(const backend::Window& window);
// Whether the window takes a player's input now (not while a modal box stands over it).
bool TakesInput(const backend::Window& window);

// Whether the desktop shows the window's horizontal (or vertical) scroll bar.
bool ShowsScrollBar(const backend::Window& window, bool horizontal);
// Makes the window `by` pixels wider, as a player dragging its edge does.
void Widen(const backend::Window& window, int by);
// Moves the window's scroll bars to their ends (`end`) or to their starts, as a player dragging
// them all the way does.
void ScrollAll(const backend::Window& window, bool end);
// Where the control's own widget stands, in the window's client area.
backend::Rect PlaceOf(const backend::ControlPeer& peer, const backend::Window& window);

// Whether the control's own widget has the desktop's keyboard focus.
bool HasFocus(const backend::ControlPeer& peer);

enum class Key { Tab, Return, KeypadEnter, Escape, Space };
// A key pressed and let go as a player does, to whatever has the keyboard focus; `shift` held
// with it.
void Press(Key key, bool shift = false);
// Lower-case letters and digits typed one key at a time to whatever has the focus.
void Type(const std::string& text);

// The window's client area as it stands on the screen, scroll bars left out: one 0xRRGGBB value
// a pixel, row by row.
class Image {
public:
    Image() = default;
    Image(int width, int height, std::vector<std::uint32_t> pixels)
        : width_(width), height_(height), pixels_(std::move(pixels))
    {
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // A colour nothing paints, outside the image.
    backend::Colour At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return {1, 2, 3};
        const std::uint32_t value = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                            static_cast<std::size_t>(x)];
        return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                static_cast<std::uint8_t>(value)};
    }
    // How many pixels of the box are not `colour`.
    int CountOther(backend::Rect box, backend::Colour colour) const
    {
        int count = 0;
        for (int y = box.top; y < box.top + box.height; ++y)
            for (int x = box.left; x < box.left + box.width; ++x)
                count += At(x, y) == colour ? 0 : 1;
        return count;
    }
    // Written as a portable pixmap, for a person to look at when a test fails.
    void Save(const std::string& path) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;
};
Image Grab(const backend::Window& window);

// A message box as the player saw it while it was open.
struct SeenBox {
    bool seen = false;
    std::string caption;
    std::string text;  // its lines joined by '\n'
    enum class Icon { None, Stop, Other } icon = Icon::Other;
    std::vector<std::string> buttons;  // their captions, mnemonics left out
};
// Runs `open`, which shows a modal box and returns once it is closed; reads the box while it is
// open, calls `whileOpen`, then presses its OK.
SeenBox CatchBox(const std::function<void()>& open, const std::function<void()>& whileOpen = {});

// What assistive technology reads on the window's surface: the painted items and then the
// windowed controls, a table with its cells.
struct ReadItem {
    enum class Role { Label, Graphic, Table, Cell, Edit, Button, Other } role = Role::Other;
    std::string name;
    backend::Rect box;  // in the surface's pixels
    bool visible = true, enabled = true;
    std::vector<ReadItem> cells;  // a table's
};
std::vector<ReadItem> ReadSurface(const backend::Window& window);
// The name of what a reader finds at a point of the surface (in its pixels), deepest first.
std::string NameAt(const backend::Window& window, int x, int y);

// What the window announces to assistive technology while it lives: the new names of items whose
// names changed, and how often the surface said its children are new.
class Listener {
public:
    explicit Listener(const backend::Window& window);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    // Whether announcements can be heard in the test program here; where they cannot, the
    // program itself is listened to from outside, as a screen reader does.
    static bool CanHear();
    std::vector<std::string> renamed;
    int newChildren = 0;
};

} // namespace contract::probe

namespace backend {
inline std::ostream& operator<<(std::ostream& out, Colour colour)
{
    return out << "rgb(" << int(colour.red) << ", " << int(colour.green) << ", " << int(colour.blue) << ")";
}
} // namespace backend
