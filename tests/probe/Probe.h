#pragma once

// What the test suites ask of the desktop under a backend, beyond Backend.h: turning the event
// loop, a player's keys and presses, where the desktop's focus is, what a control shows, the
// pixels the window shows, a message box read while it is open, and the surface as a screen
// reader reads it. The backend contract suite (tests/backend) and the game's window suite
// (tests/window) both ask through it. One implementation a backend (qt/Probe.cpp,
// win32/Probe.cpp, web/Probe.cpp), so that the suites themselves name no toolkit; what a backend
// cannot give it says in Has(), and a test that needs it is skipped there, naming what is missing.

#include "backend/Backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace contract::probe {

// What a desktop under a backend may have or lack, as far as a test depends on it.
enum class Capability {
    // Assistive technology of the desktop's own kind, which the test program can read the
    // surface through (ReadSurface, NameAt).
    AssistiveTechnology,
    // Announcements to assistive technology heard in the test program itself (Listener).
    HearsAnnouncements,
    // Assistive technology that asks the program for the surface's items when it reads them, so
    // that nothing is described before anyone reads.
    AssistiveTechnologyAsks,
    // A surface repainted by the box asked for, the rest left as it was.
    RepaintsOnlyWhatIsAsked,
    // Scroll bars of the desktop's own, which a player drags (ShowsScrollBar, ScrollAll).
    ScrollBars,
    // A window a player resizes by its edge (Widen, SetInsideWidth).
    ResizableWindow,
    // A window a player closes from its frame (Close).
    ClosableWindow,
    // Keys handed to one control whether it has the focus or not (PressOn).
    KeysToAnyControl,
    // A table that tells a reader each cell's row and column (ReadItem::row, column).
    TableNumbering,
    // A box the program opens while another of its boxes stands, over it.
    BoxOverBox,
};
bool Has(Capability capability);
// How a skipped test names what it needed.
const char* NameOf(Capability capability);

// Skips the test, naming the capability, where the backend lacks it.
#define PROBE_NEEDS(capability)                                                                    \
    do {                                                                                           \
        if (!::contract::probe::Has(::contract::probe::Capability::capability))                   \
            GTEST_SKIP() << "the backend lacks " << ::contract::probe::NameOf(                      \
                                ::contract::probe::Capability::capability);                        \
    } while (false)

// The tests' result, from main, for whatever ran the program.
int Finish(int result);

// The backend's toolkit, started for the test program's life (made in main).
class Toolkit {
public:
    Toolkit();
    ~Toolkit();
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;
};

// Handles the event loop's events for a while, so that what was asked of a window (showing,
// painting, moving, the focus) has happened; with no time, only what already waits (a few turns:
// showing, activation and the first paint arrive as events of their own).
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

// Makes the window's inside (the part within its frame, scroll bars included) this wide.
void SetInsideWidth(const backend::Window& window, int width);
// Closes the window the way the player's close button or Alt+F4 does, and lets what follows happen.
void Close(const backend::Window& window);

// Whether the button's own widget takes a press now.
bool TakesPress(const backend::ControlPeer& button);
// The press of the button's widget, the way a player's click arrives.
void Click(const backend::ControlPeer& button);

// What a control's own widget holds at this moment, in UTF-8, its lines ending in a line feed.
std::string TextOf(const backend::ControlPeer& peer);
// Where the control's own widget stands on the window's surface, whatever the scrolling.
backend::Rect SurfacePlaceOf(const backend::ControlPeer& peer);

enum class Key { Tab, Return, KeypadEnter, Escape, Space };
// A key pressed and let go as a player does, to whatever has the keyboard focus; `shift` held
// with it.
void Press(Key key, bool shift = false);
// Lower-case letters and digits typed one key at a time to whatever has the focus.
void Type(const std::string& text);
// The key pressed and let go with the control's widget as the one that has the keys, whether it
// has the focus or not.
void PressOn(const backend::ControlPeer& peer, Key key);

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
// The window's whole surface as it paints itself, scrolled out of sight or not.
Image GrabSurface(const backend::Window& window);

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
    int row = 0, column = 0;      // a cell's in its table, from 1, as the reader is told them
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
