#pragma once

// What the platform's core asks of a toolkit, and nothing more.
//
// The core (the headers beside this folder and their sources) keeps every rule of its own:
// ownership and creation order, binding a layout by name, the scroll range, the tab order, the
// first showing (which gives the first focus) and where the focus goes when its control is disabled
// or hidden, the title and full-stop rules, the exception handler, the dialog recorder, what a
// media player raises (a closed one included), which face a layout's font stands for, what an
// entry box is called without a name of its own, and when a memo's lines reach its control.
// A backend only makes things real on one desktop:
//
//   - the program: start the toolkit, run its event loop, say where the program file is;
//   - a top-level window with a client surface that scrolls over an extent the core gives it;
//   - on that surface, one peer for each windowed control (an entry box, a button, a memo),
//     stacked above whatever the core paints;
//   - a canvas on which the core paints the graphic controls, in creation order, whenever the
//     surface needs it: filled rectangles, outlined rectangles and ellipses, and single lines of
//     text, each with its own font, brush and pen colours;
//   - the keyboard focus: the backend reports Tab and Shift+Tab to the core and moves its
//     desktop's focus where the core says; the window can hold the focus itself, so that no
//     control has it;
//   - the plain message box, the error box and the beep;
//   - what assistive technology (a screen reader, a magnifier) finds on the surface: the painted
//     controls the core describes, in creation order, a grid of them as one table, and the name
//     the core says to announce; nothing of it is made until such technology asks (the core
//     keeps what it described and what was last heard, and decides what is announced);
//   - a media device per media player: open a file (ok, or the device's own error text), play it
//     with an optional notice when it has played to its end, close it.
//
// Exactly one backend is linked into a program: it defines Toolkit(). Nothing here names a
// toolkit type, so the same interface stands on Qt Widgets and on plain Win32 (HWND, HDC,
// MessageBoxW, MessageBeep, mciSendCommand) alike. Texts are UTF-8 throughout; the core has
// already turned the program's own bytes into what is shown.
//
// The game is written for a desktop, where a box is modal and synchronous: `ShowMessage(...)`
// returns once OK is pressed, and the handler's next line runs only then, while the event loop
// nested in the box goes on painting the window and delivering notices. A backend whose event
// loop belongs to its host, where the program may not block (a web page: the browser runs the
// loop, and a program that loops itself freezes the page), keeps these calls synchronous all
// the same, and changes nothing in the game for it:
//
//   - Run and ShowMessage suspend the program's stack and give control back to the host's loop;
//     the stack resumes where it stopped, when the last window is closed or the box's OK is
//     pressed (with Emscripten, Asyncify unwinds and rewinds the stack around such a wait; a
//     thread that blocks, or a loop that polls, does not serve). Nothing before the call sees
//     it return early, and nothing after it runs before then;
//   - while the stack is suspended in a box, the backend calls into the core only for what a
//     desktop's nested loop delivers under a modal box: painting (the page keeps painting the
//     window under the box, so the winning piece is seen beneath the message), the later text of
//     a memo, the end-of-sound notices of media players, and the questions of assistive
//     technology; input to the window waits for the box, as on a desktop. None of those calls
//     suspends the stack itself;
//   - the box is the backend's own modal dialog over the window, with the caption it is given,
//     never the host's own alert (which names the site as its caption and stops the page
//     painting);
//   - what a desktop does on a thread beside the loop (readying the media system) is done in
//     steps the host's loop takes, asynchronously: see WarmUpMedia.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace backend {

struct Colour {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// A box in the client surface's pixels: it covers columns left to left + width - 1.
struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
    int width = 0, height = 0;
};

// A font as the layout names it, and the face a desktop that has no face of that name paints it
// in, as the core resolves it: a desktop with the layout's faces takes the name, one without them
// the family (and the fallback, where the family may be missing), the weight and the pixels.
struct Font {
    std::string name;
    int height = -11;  // negative: the character height in pixels; positive: the cell height
    int charset = 1;   // the layout's character set number (DEFAULT_CHARSET is 1)
    bool bold = false, italic = false, underline = false, strikeOut = false;
    std::string family, fallback;
    int weight = 400;  // 400 regular, 700 bold, 900 the heaviest
    int pixels = 11;   // the character height
};

// A pen or brush; `visible` false draws no outline or no fill.
struct Pen {
    bool visible = true;
    Colour colour;
    int width = 1;
};

struct Brush {
    bool visible = true;
    Colour colour;
};

// The layout's Width and Height of a window include the frame of the desktop it was drawn on:
// 8 pixels at each side and the bottom, 31 for the title bar.
inline constexpr int DesignFrameWidth = 16;
inline constexpr int DesignFrameHeight = 39;

enum class ShapeKind { Rectangle, Ellipse };

// Where the core paints the graphic controls. Valid only during WindowEvents::Paint.
class Canvas {
public:
    virtual ~Canvas() = default;
    // The whole client surface.
    virtual Rect Bounds() const = 0;
    virtual void FillRect(const Rect& box, Colour colour) = 0;
    // A rectangle or an ellipse filling the box. The outline lies on the box's outermost pixels
    // (a wider pen grows inwards), so two boxes that share an edge pixel share one line.
    virtual void Shape(ShapeKind kind, const Rect& box, const Pen& pen, const Brush& brush) = 0;
    // One line of text from the box's top left corner, clipped to the box; nothing in it is markup.
    virtual void Text(const Rect& box, const std::string& text, const Font& font, Colour colour) = 0;
};

// A painted control, or a grid of them, as assistive technology finds it on the surface. The core
// describes them and answers for what they show; a window asks only when such technology asks.
enum class AccessibleRole { Label, Graphic, Table, Cell };

struct AccessibleItem {
    AccessibleRole role = AccessibleRole::Graphic;
    const void* key = nullptr;          // the core's own: which control or grid the item is
    int row = 0, column = 0;            // a cell's place in its table, counted from 0
    int rows = 0, columns = 0;          // a table's size
    std::vector<AccessibleItem> cells;  // a table's cells, row by row

    // Where a table's cell at `row` and `column` stands among its cells; -1 where it has none.
    int CellIndex(int row, int column) const
    {
        return row >= 0 && row < rows && column >= 0 && column < columns ? row * columns + column : -1;
    }
};

// Where an item stands among those the core described: its index in the list and, for a cell,
// its index among its table's cells (-1 for any other item).
struct AccessiblePlace {
    int item = 0;
    int cell = -1;
    friend bool operator==(const AccessiblePlace&, const AccessiblePlace&) = default;
};

// What a window tells the core. Called on the event loop's thread.
class ControlPeer;

class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    // Paint the background and the graphic controls.
    virtual void Paint(Canvas& canvas) = 0;
    // The player pressed Tab (Shift+Tab: `backwards`) in the window, wherever its focus is. The
    // core answers with the control that takes the focus next, counted from the one that has it
    // (ControlPeer::HasFocus) or, when the window holds it, from the one that left it there; the
    // backend gives that control the focus as its desktop does for Tab (an entry box's text
    // selected, the control scrolled into view). Null: no control can take it, and the focus
    // stays where it is. The key itself reaches no control.
    virtual ControlPeer* TabPressed(bool backwards) = 0;
    // The painted controls as assistive technology finds them, in creation order: described the
    // first time this is asked, and the same list, unchanged in place, until the core calls
    // Window::AccessibleItemsChanged (or the window goes).
    virtual const std::vector<AccessibleItem>& AccessibleItems() = 0;
    // What an item is called and where it lies on the surface, asked afresh each time.
    virtual std::string AccessibleName(const AccessibleItem& item) = 0;
    virtual Rect AccessibleBox(const AccessibleItem& item) = 0;
    virtual bool AccessibleVisible(const AccessibleItem& item) = 0;
    // The core's own answers from those above, for every backend alike: the item at a place, or
    // null where there is none; and the item on top at a point of the surface (the last of those
    // shown whose box holds it), with the shown cell there when it is a table (-1 between cells),
    // or nothing.
    const AccessibleItem* AccessibleItemAt(AccessiblePlace place);
    std::optional<AccessiblePlace> AccessibleItemAt(int x, int y);
    // The player closes the window: called before it leaves the screen, so that what belongs
    // to it (its sound) ends no later than the window does.
    virtual void Closing() {}
};

enum class ControlKind { Edit, Button, Memo };

struct ControlParams {
    ControlKind kind = ControlKind::Edit;
    std::string name;  // the control's name in the layout, for tools that find controls by name
    Rect bounds;
    Font font;
    Colour textColour;
    bool enabled = true;
    bool visible = true;
    std::string text;  // a button's caption, an entry box's text, a memo's text
    // A memo's own settings.
    bool readOnly = false;
    bool wordWrap = true;
    bool horizontalScrollBar = false, verticalScrollBar = false;  // always shown when set
    // A button's press by the player (mouse or keyboard), not a press by the program.
    std::function<void()> pressed;
};

// What a peer was given to run later (ControlPeer::Later), for a backend that asks its event loop
// for one turn and runs them all then, in the order given.
class LaterTasks {
public:
    // True for the first task since the last turn: the backend asks its loop for a turn then.
    bool Add(std::function<void()> task);
    // The turn came: runs every task given before it; one given meanwhile waits for the next turn.
    void Run();

private:
    std::vector<std::function<void()>> tasks_;
};

// A windowed control's toolkit side. Destroying it takes the control off the screen.
class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual void SetBounds(const Rect& box) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetVisible(bool visible) = 0;
    // A button's caption, an entry box's text; a memo's whole text, lines joined by '\n'.
    virtual void SetText(const std::string& text) = 0;
    // What the player sees (an entry box's text as typed).
    virtual std::string Text() const = 0;
    // Runs `task` on the next turn of the event loop, once, and never after the control is gone:
    // where a memo on a shown window that takes its lines one at a time gets them all at once
    // (the core asks once, however many lines came, and a text it gives meanwhile wins).
    virtual void Later(std::function<void()> task) = 0;
    virtual void SetFocus() = 0;
    // Whether the control has its window's keyboard focus, also while another window (a box) is
    // active over it.
    virtual bool HasFocus() const = 0;
    // What assistive technology calls the control; empty: the toolkit's own choice. A backend
    // that serves no such technology ignores it.
    virtual void SetAccessibleName(const std::string&) {}
};

struct WindowParams {
    std::string name;
    std::string caption;
    Rect frame;  // the layout's Left, Top, Width and Height: place and size, frame included
    // The inside as the layout drew it, within the frame it was drawn with (at least a pixel each
    // way): what a desktop that draws no frame, or none known yet, shows.
    Size DrawnInside() const;
    double opacity = 1.0;
    Colour background;
};

// The scroll bars a window shows over a surface of `extent` in a client area of `room` without
// bars, where a vertical bar takes `bar.width` and a horizontal one `bar.height`: one each way the
// surface does not fit, and the other as well where the room the first takes leaves too little.
// Both are decided from the area without them, so that a surface that fits once they are gone
// loses them both.
struct ScrollBars {
    bool horizontal = false, vertical = false;
};
ScrollBars ScrollBarsFor(Size extent, Size room, Size bar);

// Where a window scrolled to `now` along one way, with `room` pixels of it in view, scrolls for
// Tab to bring the span from `from` to `to` of its surface into view: as little as shows all of
// it, where it fits; else to its start.
int ScrollToShow(int now, int from, int to, int room);

class Window {
public:
    virtual ~Window() = default;  // the window and every peer still on it disappear
    virtual void SetCaption(const std::string& caption) = 0;
    // The size of the client surface, which scrolls when the window is smaller.
    virtual void SetExtent(const Size& extent) = 0;
    // Asks for the part of the surface, or all of it, to be painted again.
    virtual void Invalidate(const Rect& box) = 0;
    virtual void InvalidateAll() = 0;
    // Shows the window at once: when it returns the window is showing and its controls can take
    // the focus (the core gives the first focus then). `first`: the window's first showing, as the
    // core counts them.
    virtual void Show(bool first) = 0;
    virtual void Hide() = 0;
    virtual bool Showing() const = 0;
    virtual Size ClientSize() const = 0;
    virtual bool HorzScrollBarVisible() const = 0;
    virtual bool VertScrollBarVisible() const = 0;
    virtual std::unique_ptr<ControlPeer> NewControl(const ControlParams& params) = 0;
    // The peers in tab order, as the desktop's own navigation and assistive technology find them
    // (Tab itself goes through the core: WindowEvents::TabPressed).
    virtual void SetTabOrder(const std::vector<ControlPeer*>& order) = 0;
    // The window itself takes the keyboard focus, so that no control has it (also while another
    // window is active: the focus comes back to the window, not to a control). The core asks for
    // it before it disables or hides the control that has the focus, which the desktop would
    // otherwise pass the focus on from. Keys then type and press nothing; Tab goes to the core.
    virtual void KeepFocus() = 0;
    // Assistive technology has read the painted items, and the one at `place` is no longer called
    // what it last heard: announce its new name (WindowEvents::AccessibleName), once. A backend
    // that serves no such technology ignores this and the next.
    virtual void AccessibleNameChanged(AccessiblePlace /*place*/) {}
    // The painted items described before are no longer (a grid was added, the form is going):
    // drop what was made for them, tell assistive technology that the surface's children
    // changed, and ask for them again when next needed.
    virtual void AccessibleItemsChanged() {}
};

// A media player's device: one file at a time. Every operation that can fail returns the
// device's own text for the failure, or nothing when it succeeded.
using Failure = std::optional<std::string>;

class MediaDevice {
public:
    virtual ~MediaDevice() = default;  // closes an open device, so its sound stops
    // Closes what is open, then opens `fileName` (a name without a folder is looked up in the
    // current directory) ready to sound from its beginning.
    [[nodiscard]] virtual Failure Open(const std::string& fileName) = 0;
    // Starts the open sound and returns at once (what a closed player says is the core's, which
    // asks only an open one). `completed`, when given, is called on the event loop's thread once
    // the sound has played to its end (not when it is closed before).
    [[nodiscard]] virtual Failure Play(std::function<void()> completed) = 0;
    // Stops the sound and releases the file; does nothing when closed.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
};

enum class MessageKind { Plain, Error };

class Backend {
public:
    virtual ~Backend() = default;

    // Starts the toolkit, unless it is running already. False, with the reason in `failure`,
    // when it cannot start here (no display to show a window on).
    virtual bool Start(std::string& failure) = 0;
    // Handles events until the last window is closed (a host's loop: see above).
    virtual void Run() = 0;
    // Lets the toolkit go once the windows are gone.
    virtual void Stop() = 0;
    // The program file's full path.
    virtual std::string ProgramPath() const = 0;

    virtual std::unique_ptr<Window> NewWindow(const WindowParams& params, WindowEvents& events) = 0;
    // The size of one line of `text` in `font` (an empty text gives the line's height).
    virtual Size MeasureText(const Font& font, const std::string& text) const = 0;
    // The display's pixels per inch, where the desktop sets them for programs that scale their own
    // windows; 96, the layout's own, where it does not.
    virtual int PixelsPerInch() const { return 96; }

    // A modal box centred on the screen: the caption, the text (its lines separated by '\n'; the
    // core has turned the program's carriage returns into them), one OK button, and the stop icon
    // for an error. Returns once it is closed, and not before (a host's loop: see above). One
    // asked for while another is open stands over that one and returns first. The focus the core
    // gives (SetFocus, KeepFocus) while a box is open is where the window's focus is once the
    // window is active again.
    virtual void ShowMessage(MessageKind kind, const std::string& caption, const std::string& text) = 0;
    // The default system beep.
    virtual void Beep() = 0;

    virtual std::unique_ptr<MediaDevice> NewMediaDevice() = 0;
    // Readies the media system so that the first Open does not wait for it, asked once the
    // window shows. It must neither hold up the caller (a backend does the work on a thread of
    // its own, or as its host's loop allows) nor the program's end: the program may end while it
    // still runs, without waiting for it. Safe any number of times.
    virtual void WarmUpMedia() = 0;

    // Single-byte text of the program's own (the text file's lines, the captions) as this desktop
    // reads it, in UTF-8; nothing where the desktop has no reading of its own, and the core's
    // serves.
    virtual std::optional<std::string> ReadSingleByte(const std::string& /*bytes*/) const { return std::nullopt; }
};

// The one backend the program is linked with; a backend defines it as `return
// backend::NeverDestroyed<ItsBackend>();`.
Backend& Toolkit();

// Made at the first call and never destroyed: forms still alive when the program's statics go
// must find their toolkit.
template <typename Made>
Backend& NeverDestroyed()
{
    static auto* const toolkit = new Made;
    return *toolkit;
}

} // namespace backend
