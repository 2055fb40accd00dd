"""Drives the real tornakel program on a private X server, the way a player meets it.

Each Desktop starts its own Xvfb (on whatever display is free), a scratch folder holding the
asset files asked for, and the program in that folder. The screen is read straight from Xvfb's
frame buffer file; the mouse and keyboard are xdotool's. Nothing here looks inside the program:
the board is found from its black outlines, and the controls from where the window's layout puts
them relative to the board, scaled as the board is.
"""

import ctypes
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import zlib

# The application's title, the caption of every dialog: the program file's name with everything
# after its first letter in lower case.
TITLE = "tornakel"
MAIN_TITLE = "Form1"

ASSETS = ("File1.txt", "vrolijk.mp3", "champion.mid")

SCREEN = (1600, 1200)

WHITE = (255, 255, 255)
RED = (255, 0, 0)
YELLOW = (255, 255, 0)
BLUE = (0, 102, 204)  # the desktop's hot-light colour, the window's background

CELL_LETTERS = {WHITE: ".", RED: "R", YELLOW: "Y"}

# Rectangles (left, top, width, height) in the window's designed pixels. The board is the 449 x 385
# block of cells at (216, 160); everything else is placed relative to it.
BOARD_DESIGN = (216, 160, 449, 385)
CONTROLS = {
    "Edit1": (48, 160, 121, 21),
    "Edit2": (712, 160, 121, 21),
    "Button1": (64, 216, 89, 25),
    "Button2": (728, 216, 91, 25),
    "Button3": (376, 64, 137, 33),
    "Button4": (320, 552, 257, 25),
    "Button5": (376, 584, 129, 25),
    "Memo1": (864, 160, 185, 297),
}
# Points on the two discs that the numbers on them leave bare, and one of plain background.
RED_DISC_POINT = (80, 88)
YELLOW_DISC_POINT = (744, 88)
BACKGROUND_POINT = (185, 135)

PLAYER_CONTROLS = {1: ("Edit1", "Button1"), 2: ("Edit2", "Button2")}

POLL = 0.02

# The fonts the program and the window manager see: the DejaVu faces of packages.txt alone.
FONTS_CONF = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support", "fonts.conf")
# What a desktop session or its user may have set that would change what the program shows,
# says or plays: its language, its toolkit's theme and scaling, where its sound goes.
# GStreamer's system plug-in folder is not among them: the tests set it to the plug-ins of
# packages.txt alone (platform/qt/TestSetup.cmake), whatever else the machine has.
UNPINNED = ("QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
            "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE",
            "QT_LOGGING_RULES", "WAYLAND_DISPLAY", "LANGUAGE", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
            "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "GST_PLUGIN_PATH", "GST_PLUGIN_PATH_1_0",
            "GST_PLUGIN_SYSTEM_PATH_1_0", "GST_REGISTRY", "GST_REGISTRY_1_0",
            "PIPEWIRE_REMOTE", "PIPEWIRE_RUNTIME_DIR", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS")


def end_with_parent():
    """Run in a child before it starts: it gets SIGTERM when the test that started it dies, so a
    test killed on its timeout leaves no X server or program behind."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def wait_until(condition, timeout, what):
    """Polls `condition` until it gives something true; raises TimeoutError naming `what`."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"gave up after {timeout} s waiting for {what}")
        time.sleep(POLL)


class Snapshot:
    """One reading of the whole screen from Xvfb's frame buffer, an XWD image."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        header = struct.unpack(">25I", data[:100])
        header_size, depth, self.width, self.height = header[0], header[3], header[4], header[5]
        byte_order, bits_per_pixel, self.stride, ncolors = header[7], header[11], header[12], header[19]
        if depth != 24 or bits_per_pixel != 32 or byte_order != 0:
            raise RuntimeError(f"unexpected frame buffer: depth {depth}, {bits_per_pixel} bpp")
        self.data = memoryview(data)[header_size + 12 * ncolors:]

    def pixel(self, x, y):
        i = y * self.stride + 4 * x
        b, g, r = self.data[i], self.data[i + 1], self.data[i + 2]
        return (r, g, b)

    def row(self, y, x0, x1):
        """The pixels of row y from x0 up to x1, as (r, g, b)."""
        line = bytes(self.data[y * self.stride + 4 * x0: y * self.stride + 4 * x1])
        return [(line[i + 2], line[i + 1], line[i]) for i in range(0, len(line), 4)]

    def region(self, x, y, w, h):
        """Rows of (r, g, b) of the rectangle, clipped to the screen."""
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + w, self.width), min(y + h, self.height)
        return [self.row(yy, x0, x1) for yy in range(y0, y1)]

    def save_png(self, path, rect=None):
        write_png(path, self.region(*(rect or (0, 0, self.width, self.height))))


def write_png(path, rows):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def title_of(program_name):
    """The application's title for a program file's name: nothing from the first full stop on,
    every character after the first in lower case."""
    name = program_name.split(".", 1)[0]
    return name[:1] + name[1:].lower()


def is_black(p):
    return max(p) <= 40


def dark_marks(rows, darkest=120):
    """The connected patches of dark pixels (every channel below `darkest`; a glyph's stem or an
    icon's outline, not a grey or coloured frame) as (x, y, w, h) boxes."""
    height, width = len(rows), len(rows[0]) if rows else 0
    dark = [[max(p) < darkest for p in row] for row in rows]
    seen = [[False] * width for _ in range(height)]
    marks = []
    for y in range(height):
        for x in range(width):
            if not dark[y][x] or seen[y][x]:
                continue
            seen[y][x] = True
            stack, xs, ys = [(x, y)], [], []
            while stack:
                px, py = stack.pop()
                xs.append(px)
                ys.append(py)
                for nx in (px - 1, px, px + 1):
                    for ny in (py - 1, py, py + 1):
                        if 0 <= nx < width and 0 <= ny < height and dark[ny][nx] and not seen[ny][nx]:
                            seen[ny][nx] = True
                            stack.append((nx, ny))
            marks.append((min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1))
    return marks


def _runs(flags):
    """(start, end) of each run of true flags, end exclusive."""
    runs, start = [], None
    for i, f in enumerate(flags):
        if f and start is None:
            start = i
        elif not f and start is not None:
            runs.append((start, i))
            start = None
    if start is not None:
        runs.append((start, len(flags)))
    return runs


def _clusters(indices):
    """Groups sorted indices into runs of neighbours: [(first, last), ...]."""
    groups = []
    for i in indices:
        if groups and i == groups[-1][1] + 1:
            groups[-1][1] = i
        else:
            groups.append([i, i])
    return [tuple(g) for g in groups]


class Board:
    """The grid as found on the screen: 7 horizontal and 8 vertical black outlines."""

    def __init__(self, rows, cols):
        self.rows = rows  # 7 (first, last) screen y ranges of the horizontal outlines
        self.cols = cols  # 8 (first, last) screen x ranges of the vertical outlines
        self.left, self.top = cols[0][0], rows[0][0]
        self.width, self.height = cols[-1][1] + 1 - self.left, rows[-1][1] + 1 - self.top
        # A layout drawn larger or smaller than designed scales every control alike.
        self.scale_x = self.width / BOARD_DESIGN[2]
        self.scale_y = self.height / BOARD_DESIGN[3]

    @staticmethod
    def find(snap, area):
        """Finds the grid inside `area` (x, y, w, h) of the screen, or gives None."""
        x, y, w, h = area
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + w, snap.width), min(y + h, snap.height)
        if x1 - x0 < 50 or y1 - y0 < 50:
            return None
        longest = {}
        for yy in range(y0, y1):
            runs = _runs([is_black(p) for p in snap.row(yy, x0, x1)])
            if runs:
                longest[yy] = max(runs, key=lambda r: r[1] - r[0])
        if not longest:
            return None
        # The board's outlines are by far the longest black lines in the window.
        span = max(r[1] - r[0] for r in longest.values())
        if span < 100:
            return None
        lines = sorted(yy for yy, r in longest.items() if r[1] - r[0] >= 0.9 * span)
        rows = _clusters(lines)
        if len(rows) != 7:
            return None
        left = min(longest[yy][0] for yy in lines) + x0
        right = max(longest[yy][1] for yy in lines) + x0
        top, bottom = rows[0][0], rows[-1][1] + 1
        columns = []
        for xx in range(left, right):
            column = [is_black(snap.pixel(xx, yy)) for yy in range(top, bottom)]
            if sum(column) >= 0.95 * (bottom - top):
                columns.append(xx)
        cols = _clusters(columns)
        if len(cols) != 8:
            return None
        return Board(rows, cols)

    def cell_centre(self, row, col):
        """Screen point at the middle of the cell of row 1..6 (top first), column 1..7."""
        x = (self.cols[col - 1][1] + self.cols[col][0]) // 2
        y = (self.rows[row - 1][1] + self.rows[row][0]) // 2
        return x, y

    def to_screen(self, design_x, design_y):
        """Screen point of a point given in the window's designed pixels."""
        return (round(self.left + (design_x - BOARD_DESIGN[0]) * self.scale_x),
                round(self.top + (design_y - BOARD_DESIGN[1]) * self.scale_y))

    def control_rect(self, name):
        x, y, w, h = CONTROLS[name]
        left, top = self.to_screen(x, y)
        right, bottom = self.to_screen(x + w, y + h)
        return left, top, right - left, bottom - top

    def control_centre(self, name):
        x, y, w, h = self.control_rect(name)
        return x + w // 2, y + h // 2

    def cells(self, snap):
        """The board as six strings, top row first: "." white, "R" red, "Y" yellow, "?" other."""
        return [
            "".join(CELL_LETTERS.get(snap.pixel(*self.cell_centre(r, c)), "?") for c in range(1, 8))
            for r in range(1, 7)
        ]


class Dialog:
    """A message box of the program, found by its caption."""

    def __init__(self, desktop, wid):
        self.desktop = desktop
        self.wid = wid

    @property
    def rect(self):
        """Where the box is now: it may move once the window manager has framed it."""
        return self.desktop.geometry(self.wid)

    @property
    def caption(self):
        return self.desktop.xdotool("getwindowname", self.wid).strip()

    def has_error_icon(self):
        """True when the box shows the stop icon: a patch of strong red, which no plain message has."""
        reds = sum(1 for row in self.desktop.snapshot().region(*self.rect) for p in row
                   if p[0] > 180 and p[1] < 90 and p[2] < 90)
        return reds >= 30

    def text(self):
        """The box's text read back by OCR, on one line; None when no OCR is installed."""
        return self.desktop.read_text(self.rect)

    def image(self):
        """The box's pixels: two boxes that look the same say the same."""
        return self.desktop.snapshot().region(*self.rect)

    def button_marks(self):
        """The dark marks on the box's lowest line, where its one button is: each letter of the
        button's caption is one, and an icon beside them would be one more."""
        marks = dark_marks(self.image())
        if not marks:
            return []
        lowest = max(marks, key=lambda m: m[1] + m[3])
        bottom = lowest[1] + lowest[3]
        return sorted(m for m in marks if m[1] < bottom and m[1] + m[3] > lowest[1])

    def press_ok(self):
        # OK is the only button and has the focus, so Return presses it.
        self.desktop.xdotool("windowfocus", "--sync", self.wid)
        self.desktop.xdotool("key", "Return")
        # Hidden is not yet closed: the program goes on with its handler only once it has left
        # the box's loop and destroyed the box, so a check made between the two sees the old state.
        wait_until(lambda: not self.desktop.exists(self.wid), 10, "the dialog to close")


class Desktop:
    """A private X server with the program running in a scratch folder that holds `assets`; with
    `window_manager`, openbox manages the server's windows as a player's desktop does."""

    def __init__(self, program, asset_dir, assets=ASSETS, window_manager=False, program_name=None):
        self.program = os.path.abspath(program)  # it runs in the scratch folder
        self.asset_dir = asset_dir
        self.assets = assets
        self.window_manager = window_manager
        # The program file's name makes the title: a copy of it under another name gives others.
        self.program_name = program_name
        self.title = title_of(program_name) if program_name else TITLE
        self.scratch = None
        self.log = None
        self.xvfb = None
        self.manager = None
        self.app = None
        self.display = None
        self.board = None
        self.main_window = None

    # -- life cycle ---------------------------------------------------------------------------

    def __enter__(self):
        try:
            self.start_server()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def start_server(self):
        self.scratch = tempfile.mkdtemp(prefix="tornakel-e2e-")
        fbdir = os.path.join(self.scratch, "fb")
        os.mkdir(fbdir)
        self.framebuffer = os.path.join(fbdir, "Xvfb_screen0")
        read_end, write_end = os.pipe()
        try:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
                 "-fbdir", fbdir, "-nolisten", "tcp", "-noreset", "-nocursor"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                preexec_fn=end_with_parent)
            os.close(write_end)
            write_end = None
            number = b""
            deadline = time.monotonic() + 15
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_end], [], [], left)[0]:
                    raise TimeoutError("Xvfb did not report its display")
                piece = os.read(read_end, 16)
                if not piece:
                    raise RuntimeError("Xvfb ended before reporting its display")
                number += piece
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ)
        for name in UNPINNED:
            self.env.pop(name, None)
        runtime = os.path.join(self.scratch, "runtime")
        os.mkdir(runtime, 0o700)
        # Its own home, so no settings of whoever runs the tests come in.
        home = os.path.join(self.scratch, "home")
        os.mkdir(home)
        self.env.update({
            "DISPLAY": self.display,
            "LC_ALL": "C.UTF-8",
            "LANG": "C.UTF-8",
            "FONTCONFIG_FILE": FONTS_CONF,
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_DATA_HOME": os.path.join(home, ".local"),
            "XDG_RUNTIME_DIR": runtime,
            # No sound server unless a test brings one; nothing may start one on its own.
            "PULSE_SERVER": "unix:" + os.path.join(runtime, "no-sound-server"),
        })
        self.game_dir = os.path.join(self.scratch, "game")
        os.mkdir(self.game_dir)
        for name in self.assets:
            shutil.copy(os.path.join(self.asset_dir, name), self.game_dir)
        if self.window_manager:
            self.start_window_manager()

    def start_window_manager(self):
        """Starts openbox with Debian's own settings and waits until it manages the screen."""
        self.manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, preexec_fn=end_with_parent)

        def managing():
            if self.manager.poll() is not None:
                raise RuntimeError("openbox ended at start")
            out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                 capture_output=True, text=True, timeout=10).stdout
            return "window id" in out

        wait_until(managing, 15, "openbox to manage the screen")

    def start_program(self):
        self.log = os.path.join(self.scratch, "program.log")
        program = self.program
        if self.program_name:
            program = self.copy_program()
        with open(self.log, "wb") as log:
            self.app = subprocess.Popen([program], cwd=self.game_dir, env=self.env,
                                        stdout=log, stderr=subprocess.STDOUT, preexec_fn=end_with_parent)

    def copy_program(self):
        """The program under its other name, beside what it loads from its own folder."""
        folder = os.path.join(self.scratch, "bin")
        os.mkdir(folder)
        copy = os.path.join(folder, self.program_name)
        shutil.copy(self.program, copy)
        beside = os.path.dirname(self.program)
        for name in os.listdir(beside):
            if name.startswith("libtornakel"):
                os.symlink(os.path.join(beside, name), os.path.join(folder, name))
        return copy

    def start(self, timeout=20):
        """Starts the program and waits for its window with the empty board drawn."""
        self.start_program()
        self.wait_for_main_window(timeout)
        return self

    def wait_for_main_window(self, timeout=20):
        self.main_window = wait_until(lambda: self._first(MAIN_TITLE), timeout, "the window Form1")
        area = self.geometry(self.main_window)
        self.board = wait_until(lambda: Board.find(self.snapshot(), area), timeout, "the board to be drawn")
        return self.board

    def close(self):
        for proc in (self.app, self.manager, self.xvfb):
            if proc and proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        if self.scratch:
            shutil.rmtree(self.scratch, ignore_errors=True)

    def program_output(self):
        """What the program wrote to its standard output and error, or "" before it started."""
        if not self.app:
            return ""
        with open(self.log, errors="replace") as f:
            return f.read()

    # -- X ------------------------------------------------------------------------------------

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True,
                                text=True, timeout=10)
        if check and result.returncode != 0:
            raise RuntimeError(f"xdotool {' '.join(map(str, args))} failed: {result.stderr.strip()}")
        return result.stdout

    def visible_windows(self, title):
        """Ids of the mapped windows whose title is exactly `title`."""
        out = self.xdotool("search", "--onlyvisible", "--name", f"^{re.escape(title)}$", check=False)
        return [int(w) for w in out.split()]

    def _first(self, title):
        found = self.visible_windows(title)
        return found[0] if found else None

    def geometry(self, wid):
        """The window's client area on the screen (x, y, w, h), as xwininfo gives it: xdotool's
        position counts the frame twice when a manager has put the window into one."""
        out = subprocess.run(["xwininfo", "-id", str(wid)], env=self.env, capture_output=True, text=True,
                             timeout=10, check=True).stdout
        values = {}
        for line in out.splitlines():
            key, sep, value = line.strip().partition(":")
            if sep:
                values[key] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def frame_extents(self, wid):
        """(left, right, top, bottom): what the window manager's frame adds around the client
        area, all 0 without a manager."""
        if not self.window_manager:
            return 0, 0, 0, 0
        out = wait_until(lambda: self._property(wid, "_NET_FRAME_EXTENTS"), 5, "the window's frame")
        return tuple(int(v) for v in out.split("=", 1)[1].split(","))

    def frame_rect(self, wid):
        """The whole window on the screen, frame and title bar included."""
        x, y, w, h = self.geometry(wid)
        left, right, top, bottom = self.frame_extents(wid)
        return x - left, y - top, w + left + right, h + top + bottom

    def _property(self, wid, name):
        """The line xprop gives for a property of the window, or None when it is not set."""
        out = subprocess.run(["xprop", "-id", str(wid), name], env=self.env, capture_output=True,
                             text=True, timeout=10).stdout.strip()
        return out if "=" in out else None

    def snapshot(self):
        return Snapshot(self.framebuffer)

    def focused_window(self):
        """The top-level window that has the keyboard's focus, or None when no top-level window
        has it (under Wine, one of its own windows may)."""
        out = self.xdotool("getwindowfocus", check=False).strip()
        return int(out) if out.isdigit() else None

    def click(self, x, y):
        # No --sync: it waits for ever when the pointer is already there.
        self.xdotool("mousemove", x, y, "click", "1")

    def close_window(self, wid):
        """Closes the window as a player does: Alt+F4 under the window manager, which asks the
        program to close it; on a bare server the same request (WM_DELETE_WINDOW) sent directly."""
        if self.window_manager:
            self.xdotool("windowfocus", "--sync", wid)
            self.xdotool("key", "alt+F4")
            return
        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x11.XFlush.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

        class Event(ctypes.Union):  # Xlib's XEvent: 24 longs whatever it holds
            _fields_ = [("message", ClientMessage), ("pad", ctypes.c_long * 24)]

        display = x11.XOpenDisplay(self.display.encode())
        if not display:
            raise RuntimeError("cannot open the display " + self.display)
        try:
            event = Event()
            event.message.type = 33  # ClientMessage
            event.message.window = wid
            event.message.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", False)
            event.message.format = 32
            event.message.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", False)
            event.message.data[1] = 0  # CurrentTime
            if not x11.XSendEvent(display, wid, False, 0, ctypes.byref(event)):
                raise RuntimeError("the close request could not be sent")
            x11.XFlush(display)
        finally:
            x11.XCloseDisplay(display)

    # -- dialogs ------------------------------------------------------------------------------

    def exists(self, wid):
        """Whether the window is still there, shown or not."""
        return subprocess.run(["xwininfo", "-id", str(wid)], env=self.env, capture_output=True,
                              timeout=10).returncode == 0

    def dialogs(self):
        return [Dialog(self, w) for w in self.visible_windows(self.title)]

    def wait_for_dialog(self, timeout=10):
        wid = wait_until(lambda: self._first(self.title), timeout, f"a dialog titled {self.title!r}")
        dialog = Dialog(self, wid)
        # A box is mapped before it has drawn itself; wait for its face to stop changing.
        wait_until(lambda: self._painted(dialog.rect), 5, "the dialog to be drawn")
        return dialog

    def _painted(self, rect):
        first = self.snapshot().region(*rect)
        time.sleep(0.05)
        second = self.snapshot().region(*rect)
        return first == second and any(p != (0, 0, 0) for row in first for p in row)

    def read_text(self, rect, light_on_dark=False):
        """OCR of a screen rectangle, whitespace folded. With `light_on_dark`, only the light
        pixels count, drawn dark on white: how a title bar's text reads best."""
        if not shutil.which("tesseract"):
            raise RuntimeError("tesseract is not installed (package tesseract-ocr, in packages.txt)")
        rows = self.snapshot().region(*rect)
        if light_on_dark:
            rows = [[(0, 0, 0) if min(p) > 200 else (255, 255, 255) for p in row] for row in rows]
        # Three times larger reads far better; a PPM needs no image library.
        lines = []
        for row in rows:
            rgb = bytes(v for p in row for v in p)
            wide = b"".join(rgb[i:i + 3] * 3 for i in range(0, len(rgb), 3))
            lines.extend([wide] * 3)
        path = os.path.join(self.scratch, "ocr.ppm")
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (3 * len(rows[0]), 3 * len(rows)))
            f.write(b"".join(lines))
        # One thread: the scenarios run side by side on few cores.
        env = dict(self.env, OMP_THREAD_LIMIT="1")
        out = subprocess.run(["tesseract", path, "stdout", "--psm", "7" if light_on_dark else "6",
                              "-c", "tessedit_do_invert=0"],
                             capture_output=True, text=True, timeout=30, env=env).stdout
        return normalise_text(out)

    # -- what the window manager shows --------------------------------------------------------

    def title_bar_text(self, wid):
        """The window's title bar as OCR reads it: the caption, with whatever signs the buttons
        look like."""
        x, y, w, h = self.frame_rect(wid)
        top = self.frame_extents(wid)[2]
        return self.read_text((x, y, w, top), light_on_dark=True)

    def may_maximise(self, wid):
        """Whether the window manager lets the window be maximised."""
        actions = self._property(wid, "_NET_WM_ALLOWED_ACTIONS") or ""
        return "_NET_WM_ACTION_MAXIMIZE" in actions

    def asks_for_buttons(self, wid):
        """Which of the minimise and maximise buttons the window asks its manager for, from its
        Motif hints: a window that gives no such hints asks for every button."""
        out = self._property(wid, "_MOTIF_WM_HINTS")
        if not out:
            return {"minimise", "maximise"}
        flags, _functions, decorations = (int(v, 0) for v in out.split("=", 1)[1].split(",")[:3])
        if not flags & 2 or decorations & 1:  # no decorations given, or all of them
            return {"minimise", "maximise"}
        return {name for name, bit in (("minimise", 32), ("maximise", 64)) if decorations & bit}

    # -- the game window ----------------------------------------------------------------------

    def cells(self):
        return self.board.cells(self.snapshot())

    def wait_for_cells(self, expected, timeout=5):
        """Waits until the board shows `expected`; gives False when it does not in time."""
        try:
            return wait_until(lambda: self.cells() == expected, timeout, "the board")
        except TimeoutError:
            return False

    def colour_at_design(self, point):
        return self.snapshot().pixel(*self.board.to_screen(*point))

    def click_control(self, name):
        self.click(*self.board.control_centre(name))

    def move(self, player, text):
        """Clicks into the player's entry box, replaces its text with `text`, presses their button."""
        edit, button = PLAYER_CONTROLS[player]
        ex, ey = self.board.control_centre(edit)
        bx, by = self.board.control_centre(button)
        args = ["mousemove", ex, ey, "click", "1", "key", "ctrl+a", "BackSpace"]
        if text:
            # type takes every word after it as more text, so it ends the command line.
            args += ["type", "--delay", "5", text]
        self.xdotool(*args)
        self.click(bx, by)

    def turn(self):
        """Whose button is enabled, read from the captions: a disabled caption is drawn grey.
        Gives 1, 2, or a tuple of both flags when not exactly one is enabled."""
        snap = self.snapshot()
        red_caption = any(p[0] > 200 and p[1] < 60 and p[2] < 60
                          for row in snap.region(*self.board.control_rect("Button1")) for p in row)
        dark_caption = any(is_black(p) for row in snap.region(*_inset(self.board.control_rect("Button2"), 3))
                           for p in row)
        if red_caption != dark_caption:
            return 1 if red_caption else 2
        return (red_caption, dark_caption)

    def entry_has_text(self, player):
        """True when the player's entry box shows any glyph (dark pixels inside its frame). Only
        player 2's box lies wholly on the screen: player 1's text begins left of its edge."""
        if player != 2:
            raise ValueError("player 1's entry text starts off the screen")
        return self._shows_text(_inset(self.board.control_rect(PLAYER_CONTROLS[player][0]), 3))

    def memo_has_text(self):
        x, y, w, h = _inset(self.board.control_rect("Memo1"), 4)
        wx, wy, ww, wh = self.geometry(self.main_window)
        w = min(x + w, wx + ww) - x  # the window cuts the memo off at its right edge
        return self._shows_text((x, y, w, h))

    def _shows_text(self, rect):
        """Whether the text box inside `rect` shows any glyph. A box that is not there at all
        fails, rather than passing for an empty one. The text cursor of a box with the focus, a
        line two pixels wide at most, is no glyph."""
        rows = self.snapshot().region(*rect)
        pixels = [p for row in rows for p in row]
        light = sum(1 for p in pixels if min(p) >= 200)
        if not pixels or light < 0.7 * len(pixels):
            raise AssertionError(f"no text box at {rect}")
        inked = {x for row in rows for x, p in enumerate(row) if max(p) < 128}
        return len(inked) > 2

    def window_rect(self):
        """The part of the main window that lies on the screen."""
        x, y, w, h = self.geometry(self.main_window)
        x0, y0 = max(x, 0), max(y, 0)
        return x0, y0, min(x + w, SCREEN[0]) - x0, min(y + h, SCREEN[1]) - y0


def _inset(rect, d):
    x, y, w, h = rect
    return x + d, y + d, w - 2 * d, h - 2 * d


def normalise_text(text):
    """Folds whitespace and the typographic quotes OCR likes to see."""
    for quote in "‘’‚`´":
        text = text.replace(quote, "'")
    for quote in "“”„":
        text = text.replace(quote, '"')
    return " ".join(text.split())
