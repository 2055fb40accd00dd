// The tests' probe in the browser: the test program runs whole in a page of one of the browser
// engines (tests/e2e/web/program.js), with its stack suspended while it waits for the page. The
// page's loop turns while it waits; keys are the browser's own, pressed by the runner as a
// keyboard presses them; the pixels are the canvas's; the box is read from the page and its OK
// pressed there; and the surface is read as a screen reader reads it: from Chromium's
// accessibility tree, with WebKit's own role and name of each element (WebDriver's computed ones),
// and in Firefox, whose driver reaches no tree to list, from the page's ARIA as its elements carry
// it.

#include "Probe.h"

#include "WebBackend_p.h"

#include <emscripten.h>

#include <cstdlib>
#include <sstream>

namespace {

int IdOf(const backend::Window& window)
{
    return static_cast<const webbackend::WebWindow&>(window).Id();
}

int IdOf(const backend::ControlPeer& peer)
{
    return static_cast<const webbackend::WebControlPeer&>(peer).Id();
}

std::function<void()> whileBoxOpen;

} // namespace

extern "C" {

// The page's loop turns for `time` milliseconds at least, and for one frame painted.
EM_ASYNC_JS(void, probe_settle, (int time), {
    await new Promise(resolve => requestAnimationFrame(() => setTimeout(resolve, time)));
    await new Promise(resolve => setTimeout(resolve, 0));
});

// A key pressed on the keyboard (in the runner's names: "Tab", "Shift+Tab", "NumpadEnter", ...),
// or text typed.
EM_ASYNC_JS(void, probe_press, (const char* key), { await window.tornakelProbe.press(UTF8ToString(key)); });
EM_ASYNC_JS(void, probe_type, (const char* text), { await window.tornakelProbe.type(UTF8ToString(text)); });

// The runner's answers that are text: kept on the page until read.
EM_JS(int, probe_answer_length, (), { return lengthBytesUTF8(Module.probeAnswer || ""); });
EM_JS(void, probe_answer, (char* buffer, int size), { stringToUTF8(Module.probeAnswer || "", buffer, size); });

// The window's surface as a reader has it, one line an item; the runner reads the window the
// program marked.
EM_ASYNC_JS(void, probe_read_surface, (int id), {
    document.querySelectorAll("[data-probe]").forEach(element => element.removeAttribute("data-probe"));
    WebPage.windows[id].block.dataset.probe = "";
    Module.probeAnswer = await window.tornakelProbe.surface();
});
EM_ASYNC_JS(void, probe_name_at, (int id, int x, int y), {
    document.querySelectorAll("[data-probe]").forEach(element => element.removeAttribute("data-probe"));
    WebPage.windows[id].block.dataset.probe = "";
    const surface = WebPage.windows[id].surface.getBoundingClientRect();
    Module.probeAnswer = await window.tornakelProbe.nameAt(surface.x + x, surface.y + y);
});

EM_JS(int, probe_window_flag, (int id, int what), {
    const block = WebPage.windows[id].block;
    switch (what) {
    case 0: return document.hasFocus() ? 1 : 0;
    case 1: {
        // Input reaches the window where a press on it lands on it, not on a box's shade.
        const box = block.getBoundingClientRect();
        const x = Math.min(box.x + box.width / 2, innerWidth - 1), y = Math.min(box.y + box.height / 2, innerHeight - 1);
        const hit = document.elementFromPoint(x, y);
        return hit && block.contains(hit) ? 1 : 0;
    }
    case 2: return block.scrollWidth > block.clientWidth ? 1 : 0;
    case 3: return block.scrollHeight > block.clientHeight ? 1 : 0;
    }
    return 0;
});
EM_JS(void, probe_scroll_all, (int id, int end), {
    const block = WebPage.windows[id].block;
    block.scrollTo(end ? block.scrollWidth : 0, end ? block.scrollHeight : 0);
});
// 0: within the window's client area, 1: on its surface.
EM_JS(void, probe_place, (int control, int id, int on, int* place), {
    const element = WebPage.controls[control].element;
    const win = WebPage.windows[id];
    let box = element.getBoundingClientRect();
    let left, top;
    if (on === 1 && !element.getClientRects().length) {
        // Not shown (its window is hidden): where the page has put it, to show there.
        const style = element.style;
        box = {width: parseFloat(style.width) || 0, height: parseFloat(style.height) || 0};
        left = parseFloat(style.left) || 0;
        top = parseFloat(style.top) || 0;
    } else if (on === 1) {
        const surface = win.surface.getBoundingClientRect();
        left = box.left - surface.left;
        top = box.top - surface.top;
    } else {
        const block = win.block.getBoundingClientRect();
        left = box.left - block.left - win.block.clientLeft;
        top = box.top - block.top - win.block.clientTop;
    }
    HEAP32[place >> 2] = Math.round(left);
    HEAP32[(place >> 2) + 1] = Math.round(top);
    HEAP32[(place >> 2) + 2] = Math.round(box.width);
    HEAP32[(place >> 2) + 3] = Math.round(box.height);
});
// 0: has the page's focus, 1: enabled.
EM_JS(int, probe_control_flag, (int control, int what), {
    const element = WebPage.controls[control].element;
    return (what === 0 ? document.activeElement === element : !element.disabled) ? 1 : 0;
});
EM_JS(int, probe_window_of, (int control), { return WebPage.controls[control].window; });
EM_JS(void, probe_control_focus, (int control), { WebPage.controls[control].element.focus(); });
EM_JS(int, probe_control_text, (int control), {
    Module.probeAnswer = WebPage.textOf(WebPage.controls[control]);
    return 0;
});

// Pixels at the layout's: a display that scales the page has more of them, and the top left one
// of each stands for it. The surface's are the canvas's, whatever of it the window shows; what
// the window's client area shows on the screen, controls and all, is the runner's screenshot, of
// that box or of the whole viewport, as the engine's driver takes it.
EM_ASYNC_JS(int, probe_grab, (int id, int shown, int* size), {
    const win = WebPage.windows[id];
    let data, stride, width, height, scale = window.devicePixelRatio || 1, left = 0, top = 0;
    if (shown) {
        const block = win.block.getBoundingClientRect();
        const x = block.left + win.block.clientLeft, y = block.top + win.block.clientTop;
        width = Math.min(win.block.clientWidth, win.width - win.block.scrollLeft);
        height = Math.min(win.block.clientHeight, win.height - win.block.scrollTop);
        const shot = await window.tornakelProbe.screenshot(x, y, width, height);
        const image = await createImageBitmap(await (await fetch("data:image/png;base64," + shot.png)).blob());
        scale = shot.whole ? image.width / innerWidth : image.width / width;
        if (shot.whole) {
            left = x;
            top = y;
        }
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context = canvas.getContext("2d");
        context.drawImage(image, 0, 0);
        data = context.getImageData(0, 0, image.width, image.height).data;
        stride = image.width;
    } else {
        width = win.width;
        height = win.height;
        stride = win.canvas.width;
        data = stride ? win.canvas.getContext("2d").getImageData(0, 0, win.canvas.width, win.canvas.height).data
                      : new Uint8ClampedArray(0);
    }
    const pixels = _malloc(Math.max(width * height, 1) * 4);
    for (let y = 0; y < height; ++y)
        for (let x = 0; x < width; ++x) {
            const at = (Math.round((top + y) * scale) * stride + Math.round((left + x) * scale)) * 4;
            const value = at + 2 < data.length ? (data[at] << 16) | (data[at + 1] << 8) | data[at + 2] : 0x010203;
            HEAPU32[(pixels >> 2) + y * width + x] = value;
        }
    HEAP32[size >> 2] = width;
    HEAP32[(size >> 2) + 1] = height;
    return pixels;
});

// Watches for the box: once it is open, reads it, lets the test look while it stands, and
// presses its OK as a player does.
EM_JS(void, probe_catch_box, (), {
    Module.probeBox = null;
    let tries = 0;
    const look = async () => {
        const dialog = document.querySelector("dialog[open]");
        if (!dialog) {
            if (++tries < 400) setTimeout(look, 5);
            return;
        }
        const icon = dialog.querySelector(".tornakel-box-icon");
        Module.probeBox = [dialog.querySelector(".tornakel-box-caption").textContent,
                           dialog.querySelector(".tornakel-box-text").textContent,
                           icon && !icon.hidden && icon.getClientRects().length ? "stop" : "none",
                           ...Array.from(dialog.querySelectorAll("button"), button => button.textContent)].join("\t");
        _probe_while_box_open();
        const ok = dialog.querySelector("button").getBoundingClientRect();
        await window.tornakelProbe.click(ok.x + ok.width / 2, ok.y + ok.height / 2);
    };
    setTimeout(look, 0);
});
EM_JS(int, probe_box_seen, (), {
    Module.probeAnswer = Module.probeBox || "";
    return Module.probeBox ? 1 : 0;
});

EMSCRIPTEN_KEEPALIVE void probe_while_box_open()
{
    if (whileBoxOpen)
        whileBoxOpen();
}

} // extern "C"

namespace contract::probe {

namespace {

std::string Answer()
{
    std::string text(static_cast<std::size_t>(probe_answer_length()), '\0');
    text.push_back('\0');
    probe_answer(text.data(), static_cast<int>(text.size()));
    text.pop_back();
    return text;
}

std::vector<std::string> Split(const std::string& text, char by)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by))
        parts.push_back(part);
    return parts;
}

const char* KeyName(Key key)
{
    switch (key) {
    case Key::Tab: return "Tab";
    case Key::Return: return "Enter";
    case Key::KeypadEnter: return "NumpadEnter";
    case Key::Escape: return "Escape";
    case Key::Space: return "Space";
    }
    return "Escape";
}

} // namespace

// A page's window stands in the page: it has no frame to be resized or closed by. In every
// engine the surface is read from outside the program, which hears no announcements itself (the
// scenarios in tests/e2e/web read the live region as a reader does), and is the page's, made
// when the window shows, not asked of the program when a reader reads. The page paints the
// window's canvas whole, a frame at a time. The program's stack is suspended while a box stands,
// and one box waits at a time: nothing of the program runs then that could open another.
bool Has(Capability capability)
{
    switch (capability) {
    case Capability::AssistiveTechnology:
    case Capability::ScrollBars:
    case Capability::KeysToAnyControl:
    case Capability::TableNumbering: return true;
    case Capability::HearsAnnouncements:
    case Capability::AssistiveTechnologyAsks:
    case Capability::BoxOverBox:
    case Capability::RepaintsOnlyWhatIsAsked:
    case Capability::ResizableWindow:
    case Capability::ClosableWindow: return false;
    }
    return false;
}

Toolkit::Toolkit()
{
    std::string failure;
    if (!backend::Toolkit().Start(failure))
        ADD_FAILURE() << failure;
}

Toolkit::~Toolkit()
{
    backend::Toolkit().Stop();
}

void Settle(std::chrono::milliseconds time)
{
    probe_settle(static_cast<int>(time.count()));
}

void Activate(const backend::Window&) {}

bool IsActive(const backend::Window& window)
{
    return probe_window_flag(IdOf(window), 0) != 0;
}

bool TakesInput(const backend::Window& window)
{
    return probe_window_flag(IdOf(window), 1) != 0;
}

bool ShowsScrollBar(const backend::Window& window, bool horizontal)
{
    return probe_window_flag(IdOf(window), horizontal ? 2 : 3) != 0;
}

void Widen(const backend::Window&, int)
{
    ADD_FAILURE() << "a page's window has no edge to drag";
}

void ScrollAll(const backend::Window& window, bool end)
{
    probe_scroll_all(IdOf(window), end ? 1 : 0);
    Settle(std::chrono::milliseconds(0));
}

backend::Rect PlaceOf(const backend::ControlPeer& peer, const backend::Window& window)
{
    int place[4] = {};
    probe_place(IdOf(peer), IdOf(window), 0, place);
    return {place[0], place[1], place[2], place[3]};
}

backend::Rect SurfacePlaceOf(const backend::ControlPeer& peer)
{
    int place[4] = {};
    const int control = IdOf(peer);
    probe_place(control, probe_window_of(control), 1, place);
    return {place[0], place[1], place[2], place[3]};
}

bool HasFocus(const backend::ControlPeer& peer)
{
    return probe_control_flag(IdOf(peer), 0) != 0;
}

void SetInsideWidth(const backend::Window&, int)
{
    ADD_FAILURE() << "a page's window has no edge to drag";
}

void Close(const backend::Window&)
{
    ADD_FAILURE() << "a page's window closes only with the page";
}

bool TakesPress(const backend::ControlPeer& button)
{
    return probe_control_flag(IdOf(button), 1) != 0;
}

// As the page's own press of the button arrives, on the program's own stack: a press that opens a
// sound waits for it there, as the game's does.
void Click(const backend::ControlPeer& button)
{
    if (TakesPress(button))
        const_cast<webbackend::WebControlPeer&>(static_cast<const webbackend::WebControlPeer&>(button)).Pressed();
}

std::string TextOf(const backend::ControlPeer& peer)
{
    probe_control_text(IdOf(peer));
    return Answer();
}

void Press(Key key, bool shift)
{
    probe_press((std::string(shift ? "Shift+" : "") + KeyName(key)).c_str());
    Settle(std::chrono::milliseconds(0));
}

void Type(const std::string& text)
{
    probe_type(text.c_str());
    Settle(std::chrono::milliseconds(0));
}

// The page hands keys to what has its focus: the control takes it first.
void PressOn(const backend::ControlPeer& peer, Key key)
{
    probe_control_focus(IdOf(peer));
    Press(key);
}

namespace {

Image Grabbed(const backend::Window& window, bool shown)
{
    int size[2] = {};
    auto* pixels = reinterpret_cast<std::uint32_t*>(probe_grab(IdOf(window), shown ? 1 : 0, size));
    std::vector<std::uint32_t> values(pixels, pixels + static_cast<std::size_t>(size[0]) * static_cast<std::size_t>(size[1]));
    std::free(pixels);
    return Image(size[0], size[1], std::move(values));
}

} // namespace

Image Grab(const backend::Window& window)
{
    return Grabbed(window, true);
}

Image GrabSurface(const backend::Window& window)
{
    return Grabbed(window, false);
}

SeenBox CatchBox(const std::function<void()>& open, const std::function<void()>& whileOpen)
{
    whileBoxOpen = whileOpen;
    probe_catch_box();
    open();
    whileBoxOpen = nullptr;
    SeenBox seen;
    if (!probe_box_seen())
        return seen;
    const std::vector<std::string> parts = Split(Answer(), '\t');
    seen.seen = true;
    seen.caption = parts.size() > 0 ? parts[0] : "";
    seen.text = parts.size() > 1 ? parts[1] : "";
    seen.icon = parts.size() > 2 && parts[2] == "stop" ? SeenBox::Icon::Stop : SeenBox::Icon::None;
    for (std::size_t i = 3; i < parts.size(); ++i)
        seen.buttons.push_back(parts[i]);
    return seen;
}

namespace {

ReadItem::Role RoleNamed(const std::string& role)
{
    if (role == "StaticText")
        return ReadItem::Role::Label;
    if (role == "image" || role == "img")
        return ReadItem::Role::Graphic;
    if (role == "grid" || role == "table")
        return ReadItem::Role::Table;
    if (role == "gridcell" || role == "cell")
        return ReadItem::Role::Cell;
    if (role == "textbox")
        return ReadItem::Role::Edit;
    if (role == "button")
        return ReadItem::Role::Button;
    return ReadItem::Role::Other;
}

} // namespace

// The runner's lines: depth, role, name, left, top, width, height, visible, enabled, and a cell's
// row and column; a cell is deeper than its table.
std::vector<ReadItem> ReadSurface(const backend::Window& window)
{
    probe_read_surface(IdOf(window));
    std::vector<ReadItem> items;
    for (const std::string& line : Split(Answer(), '\n')) {
        const std::vector<std::string> field = Split(line, '\t');
        if (field.size() < 9)
            continue;
        ReadItem item;
        item.role = RoleNamed(field[1]);
        item.name = field[2];
        item.box = {std::atoi(field[3].c_str()), std::atoi(field[4].c_str()), std::atoi(field[5].c_str()),
                    std::atoi(field[6].c_str())};
        item.visible = field[7] == "1";
        item.enabled = field[8] == "1";
        if (field.size() >= 11) {
            item.row = std::atoi(field[9].c_str());
            item.column = std::atoi(field[10].c_str());
        }
        if (field[0] == "1" && !items.empty())
            items.back().cells.push_back(item);
        else
            items.push_back(item);
    }
    return items;
}

std::string NameAt(const backend::Window& window, int x, int y)
{
    probe_name_at(IdOf(window), x, y);
    return Answer();
}

int Finish(int result)
{
    // The program's stack was suspended on its way here: its main no longer returns to the page,
    // which hears the end from exit.
    emscripten_force_exit(result);
    return result;
}

bool Listener::CanHear()
{
    return false;
}

Listener::Listener(const backend::Window&) {}

Listener::~Listener() = default;

} // namespace contract::probe
