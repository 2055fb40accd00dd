#!/usr/bin/python3
"""The real program as a screen reader meets it: its accessible tree on the desktop's
accessibility bus (AT-SPI), read with pyatspi as Orca reads it, while two players play.

Run one scenario:   /usr/bin/python3 tests/e2e/linux/a11y.py Tree
Run them all:       /usr/bin/python3 tests/e2e/linux/a11y.py
TORNAKEL_PROGRAM and TORNAKEL_ASSETS as for scenarios.py.

Each scenario has its own X server (desktop.py's), its own session bus with the accessibility bus
on it, and the flag a screen reader raises when it starts, so that the program's toolkit serves
the tree. Needs dbus-daemon (dbus), the accessibility bus (at-spi2-core) and pyatspi
(python3-pyatspi, for Debian's own python3).
"""

import os
import re
import select
import subprocess
import sys
import time
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
sys.path.insert(0, os.path.dirname(HERE))  # the driver and the game every desktop shares

import desktop  # noqa: E402
from desktop import Desktop, end_with_parent, wait_until  # noqa: E402
from game import ABOVE_SEVEN, DRAW, NO_NUMBER, WINNER, drop, empty_board  # noqa: E402

PROGRAM = os.environ.get("TORNAKEL_PROGRAM", os.path.join(ROOT, "build", "check", "tornakel"))
ASSET_DIR = os.environ.get("TORNAKEL_ASSETS", os.path.join(ROOT, "assets"))
# A window of the platform's own that describes its board only when its button is pressed.
LATE_GRID = os.environ.get("TORNAKEL_LATE_GRID", os.path.join(ROOT, "build", "check", "tornakel_late_grid"))

# How long a change that must not come is given to come anyway.
QUIET = 0.6

PIECE = {".": "leeg", "R": "rood", "Y": "geel"}
CELL_NAME = re.compile(r"rij ([1-6]), kolom ([1-7]): (rood|geel|leeg)")

# The painted controls in creation order, the board standing where its first cell was made: role,
# name, and the designed box (left, top, width, height; a label's size follows its text, so only
# its corner is given).
PAINTED = [
    ("label", "TORNAKEL!!!", (304, 16)),
    ("label", "1", (240, 128)),
    ("label", "2", (304, 128)),
    ("label", "3", (368, 128)),
    ("label", "4", (432, 128)),
    ("table", "Speelbord", (216, 160, 449, 385)),
    ("label", "5", (496, 128)),
    ("label", "6", (560, 128)),
    ("label", "7", (624, 128)),
    ("image", "Schijf van speler 1 (rood)", (72, 56, 65, 65)),
    ("image", "Schijf van speler 2 (geel)", (736, 56, 65, 65)),
    ("label", "1", (92, 64)),
    ("label", "2", (758, 64)),
]
# Then the windowed controls, which the toolkit describes: role, name, whether enabled at start.
WINDOWED = [
    ("text", "", True),
    ("text", "Kolom voor speler 1 (rood)", True),
    ("text", "Kolom voor speler 2 (geel)", False),
    ("push button", "Speler 1", True),
    ("push button", "Speler 2", False),
    ("push button", "Spel opnieuw", True),
    ("push button", "Wil je naar muziek luisteren tijdens het spel?", True),
    ("push button", "Stoppen met musiek?", True),
]

def cell_name(row, column, letter):
    return f"rij {row}, kolom {column}: {PIECE[letter]}"


class ScreenReaderDesktop(Desktop):
    """A Desktop whose program finds a session bus with the accessibility bus on it, and a screen
    reader's flag raised on it."""

    def start_server(self):
        super().start_server()
        home = os.path.join(self.scratch, "home")
        os.makedirs(home, exist_ok=True)
        # The bus and what it starts (the accessibility bus, its registry, dconf) keep nothing of
        # whoever runs the tests, and leave nothing behind.
        self.env.update({"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                         "XDG_CACHE_HOME": os.path.join(home, ".cache")})
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=self.env,
                                    preexec_fn=end_with_parent)
        if not select.select([self.bus.stdout], [], [], 15)[0]:
            raise TimeoutError("the session bus did not say its address")
        address = self.bus.stdout.readline().decode().strip()
        self.bus.stdout.close()
        if not address:
            raise RuntimeError("the session bus ended at start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        # This process reads the tree: its accessibility library finds the bus from here.
        os.environ.update({k: self.env[k] for k in ("DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "XDG_RUNTIME_DIR",
                                                       "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME")})
        from gi.repository import Gio, GLib
        connection = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        connection.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                             GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled",
                                                    GLib.Variant("b", True))),
                             None, Gio.DBusCallFlags.NONE, 20000, None)
        connection.close_sync(None)

    def close(self):
        super().close()
        bus = getattr(self, "bus", None)
        if bus and bus.poll() is None:
            bus.terminate()
            bus.wait(5)


class ScreenReader:
    """What Orca does: listens for the program's announcements and reads its tree."""

    EVENTS = ("object:property-change:accessible-name", "object:state-changed:sensitive")

    def __init__(self):
        import pyatspi
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.heard = []
        pyatspi.Registry.registerEventListener(self._hear, *self.EVENTS)

    def _hear(self, event):
        try:
            role, name = event.source.getRoleName(), event.source.name
        except Exception:  # the object may be gone by now, as a closed dialog's are
            return
        self.heard.append((event.type, role, name, event.detail1))

    def pump(self, seconds):
        end = time.monotonic() + seconds
        while True:
            while self.context.pending():
                self.context.iteration(False)
            if time.monotonic() >= end:
                return
            time.sleep(0.02)

    def wait_for(self, condition, timeout, what):
        """Pumps events until `condition` gives something true."""
        def check():
            self.pump(0)
            return condition()
        return wait_until(check, timeout, what)

    def take(self):
        heard, self.heard = self.heard, []
        return heard

    # -- the tree -----------------------------------------------------------------------------

    def application(self):
        registry = self.pyatspi.Registry.getDesktop(0)
        for i in range(registry.childCount):
            app = registry.getChildAtIndex(i)
            if app is not None and app.name == "tornakel":
                return app
        return None

    def frame(self):
        app = self.application()
        if app is None:
            return None
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            if child.getRoleName() == "frame" and child.name == desktop.MAIN_TITLE:
                return child
        return None

    def dialogs(self):
        app = self.application()
        if app is None:
            return []
        return [c for c in (app.getChildAtIndex(i) for i in range(app.childCount))
                if c is not None and c.getRoleName() in ("alert", "dialog")]

    def surface(self):
        """The window's client surface: the object whose children are the controls."""
        def search(node, depth):
            if depth > 6:
                return None
            children = [node.getChildAtIndex(i) for i in range(node.childCount)]
            if any(c.getRoleName() == "table" for c in children):
                return node
            for child in children:
                found = search(child, depth + 1)
                if found:
                    return found
            return None
        frame = self.frame()
        return search(frame, 0) if frame else None

    def table(self):
        surface = self.surface()
        return next(c for c in children(surface) if c.getRoleName() == "table")

    def board(self):
        """The board as the cells' names tell it, top row first, as desktop.py writes boards."""
        table = self.table()
        rows = [["?"] * 7 for _ in range(6)]
        for i in range(table.childCount):
            match = CELL_NAME.fullmatch(table.getChildAtIndex(i).name)
            if not match:
                raise AssertionError(f"a cell is called {table.getChildAtIndex(i).name!r}")
            row, column, piece = int(match[1]), int(match[2]), match[3]
            rows[row - 1][column - 1] = {v: k for k, v in PIECE.items()}[piece]
        return ["".join(r) for r in rows]


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def extents(node, pyatspi):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def sensitive(node, pyatspi):
    return node.getState().contains(pyatspi.STATE_SENSITIVE)


def dialog_text(dialog):
    """The dialog's message: its labels that say something, as a screen reader reads them."""
    return [c.name for c in children(dialog) if c.getRoleName() == "label" and c.name]


def dialog_button(dialog):
    def search(node):
        for child in children(node):
            if child.getRoleName() == "push button":
                return child
            found = search(child)
            if found:
                return found
        return None
    return search(dialog)


class Scenario(unittest.TestCase):
    # Whether the screen reader reads the window's tree before the players begin.
    reads_tree = True

    def setUp(self):
        self.desktop = ScreenReaderDesktop(PROGRAM, ASSET_DIR)
        self.desktop.__enter__()
        self.addCleanup(self.desktop.close)
        self.reader = ScreenReader()
        self.desktop.start()
        self.pyatspi = self.reader.pyatspi
        if self.reads_tree:
            self.reader.wait_for(self.reader.surface, 20, "the window's controls on the accessibility bus")
        else:
            self.reader.wait_for(self.reader.application, 20, "the program on the accessibility bus")
        self.reader.pump(0.3)
        self.reader.take()
        self.enabled_changes = []

    # -- checks -------------------------------------------------------------------------------

    def announced_cells(self):
        """The names of the cells announced since last asked; the changes of enabled state are
        kept in self.enabled_changes."""
        cells = []
        for kind, role, name, value in self.reader.take():
            if kind.startswith("object:property-change:accessible-name") and role == "table cell":
                cells.append(name)
            elif kind.startswith("object:state-changed:sensitive"):
                self.enabled_changes.append((role, name, value))
        return cells

    def assertAnnounced(self, expected, what):
        """The cells announced are exactly `expected`, in any order, each once."""
        heard = []
        try:
            self.reader.wait_for(lambda: heard.extend(self.announced_cells()) or
                                 sorted(heard) == sorted(expected) or len(heard) > len(expected), 10, what)
        except TimeoutError:
            pass
        self.reader.pump(QUIET)
        heard.extend(self.announced_cells())
        self.assertEqual(sorted(heard), sorted(expected), what)
        return heard

    def assertBoard(self, board, what):
        """The board told by the cells' names is `board`, and so is the one on the screen."""
        self.assertEqual(self.reader.board(), board, f"the board from the cells' names, {what}")
        self.assertTrue(self.desktop.wait_for_cells(board), f"the board on the screen, {what}")

    def assertTurn(self, player):
        entries = [c for c in children(self.reader.surface()) if c.getRoleName() == "text" and c.name]
        states = {c.name: sensitive(c, self.pyatspi) for c in entries}
        self.assertEqual(states, {"Kolom voor speler 1 (rood)": player == 1,
                                  "Kolom voor speler 2 (geel)": player == 2}, "whose entry box is enabled")

    def move(self, player, text):
        """What desktop.move does, but the button is pressed only once the entry box holds the
        typed text, as the screen reader reads it back: keys typed under load can come late."""
        d = self.desktop
        edit, button = desktop.PLAYER_CONTROLS[player]
        ex, ey = d.board.control_centre(edit)
        args = ["mousemove", ex, ey, "click", "1", "key", "ctrl+a", "BackSpace"]
        if text:
            args += ["type", "--delay", "5", text]
        d.xdotool(*args)
        entry = next(c for c in children(self.reader.surface())
                     if c.getRoleName() == "text" and c.name == WINDOWED[player][1])
        self.reader.wait_for(lambda: entry.queryText().getText(0, -1) == text, 10,
                             f"player {player}'s entry box to read {text!r}")
        d.click_control(button)

    def read_dialog(self, text):
        """Waits for the program's box, checks what a screen reader reads of it, presses OK."""
        dialog = self.reader.wait_for(lambda: next(iter(self.reader.dialogs()), None), 10, "a dialog")
        self.assertEqual(dialog.name, desktop.TITLE, "the dialog's caption")
        self.reader.wait_for(lambda: dialog_text(dialog), 5, "the dialog's text")
        self.assertEqual(dialog_text(dialog), [text])
        button = dialog_button(dialog)
        self.assertIsNotNone(button, "the dialog's button")
        self.assertEqual(button.name, "OK")
        self.desktop.wait_for_dialog().press_ok()
        self.reader.wait_for(lambda: not self.reader.dialogs(), 10, "the dialog to leave the tree")

    def play(self, player, column, board):
        """A move that places a piece without a dialog: the cell is announced, the board told."""
        self.move(player, str(column))
        after = drop(board, column, player)
        changed = [cell_name(r + 1, c + 1, after[r][c]) for r in range(6) for c in range(7)
                   if after[r][c] != board[r][c]]
        self.assertAnnounced(changed, f"player {player} into column {column}")
        self.assertBoard(after, f"after player {player} into column {column}")
        return after


class Tree(Scenario):
    def test_every_label_disc_cell_box_and_button_with_name_role_and_place(self):
        pyatspi, reader, board = self.pyatspi, self.reader, self.desktop.board
        frame = reader.frame()
        self.assertEqual(frame.getRoleName(), "frame")
        surface = reader.surface()
        found = children(surface)
        self.assertEqual([(c.getRoleName(), c.name) for c in found],
                         [(role, name) for role, name, _ in PAINTED] + [(role, name) for role, name, _ in WINDOWED])

        # Each painted thing lies where it is drawn; the board is found on the screen.
        for child, (role, name, box) in zip(found, PAINTED):
            x, y, w, h = extents(child, pyatspi)
            left, top = board.to_screen(*box[:2])
            self.assertLessEqual(abs(x - left) + abs(y - top), 2, f"the place of {role} {name!r}")
            if len(box) == 4:
                right, bottom = board.to_screen(box[0] + box[2], box[1] + box[3])
                self.assertLessEqual(abs(x + w - right) + abs(y + h - bottom), 2, f"the size of {role} {name!r}")
            else:
                self.assertTrue(w > 0 and h > 0, f"{role} {name!r} has a size")
            self.assertTrue(child.getState().contains(pyatspi.STATE_SHOWING), f"{name!r} is shown")
        for child, (role, name, enabled) in zip(found[len(PAINTED):], WINDOWED):
            self.assertEqual(sensitive(child, pyatspi), enabled, f"{role} {name!r} enabled")

        # The board: a table of 6 rows by 7 columns, each cell at its square on the screen.
        table = reader.table().queryTable()
        self.assertEqual((table.nRows, table.nColumns), (6, 7))
        self.assertEqual(reader.table().childCount, 42)
        for r in range(6):
            for c in range(7):
                cell = table.getAccessibleAt(r, c)
                self.assertEqual((cell.getRoleName(), cell.name), ("table cell", cell_name(r + 1, c + 1, ".")))
                index = table.getIndexAt(r, c)
                self.assertEqual((index, table.getRowAtIndex(index), table.getColumnAtIndex(index)),
                                 (r * 7 + c, r, c))
                x, y, w, h = extents(cell, pyatspi)
                cx, cy = board.cell_centre(r + 1, c + 1)
                self.assertTrue(x <= cx < x + w and y <= cy < y + h, f"cell {r + 1},{c + 1} lies over its square")
                # What a magnifier or the mouse review finds at that point.
                at = frame.queryComponent().getAccessibleAtPoint(cx, cy, pyatspi.DESKTOP_COORDS)
                self.assertEqual(at.name, cell_name(r + 1, c + 1, "."))


class MovesAndNewGame(Scenario):
    def test_a_move_a_refusal_and_a_new_game(self):
        board = self.play(1, 4, empty_board())
        self.assertTurn(2)
        # The pass of the turn is announced too, so the reader tells whose turn it is.
        entries = [change for change in self.enabled_changes if change[0] == "text"]
        self.assertEqual(sorted(entries), [("text", "Kolom voor speler 1 (rood)", 0),
                                           ("text", "Kolom voor speler 2 (geel)", 1)])

        # A refusal: a box that a screen reader reads whole, and not a cell changes.
        self.move(2, "9")
        self.read_dialog(ABOVE_SEVEN)
        self.assertAnnounced([], "a refused column")
        self.assertTurn(2)
        self.move(2, "")
        self.read_dialog(NO_NUMBER[2])
        self.assertAnnounced([], "an empty entry box")
        # The error box, with its stop icon, is read the same way.
        self.move(2, "2.5")
        self.read_dialog("'2.5' is not a valid integer value.")
        self.assertAnnounced([], "a number with a decimal point")

        board = self.play(2, 4, board)
        board = self.play(1, 3, board)
        self.assertTurn(2)

        # A new game: the cells that held pieces say they are empty, each once; the others stay
        # quiet, and the turn stays.
        self.desktop.click_control("Button3")
        self.assertAnnounced([cell_name(6, 4, "."), cell_name(5, 4, "."), cell_name(6, 3, ".")], "a new game")
        self.assertBoard(empty_board(), "after a new game")
        self.assertTurn(2)
        self.desktop.click_control("Button3")
        self.assertAnnounced([], "a new game on an empty board")


class ListenOnly(Scenario):
    """A reader that only listens hears the first move too, though it never read the board."""

    reads_tree = False

    def test_the_first_move_is_heard_without_reading_the_tree(self):
        self.desktop.move(1, "4")
        self.assertAnnounced([cell_name(6, 4, "R")], "the first move, the tree unread")
        self.assertBoard(drop(empty_board(), 4, 1), "after the first move")


class Win(Scenario):
    def test_the_winning_piece_and_the_winner(self):
        board = empty_board()
        for player, column in [(1, 1), (2, 2), (1, 1), (2, 2), (1, 1), (2, 2)]:
            board = self.play(player, column, board)
        board = self.play(1, 1, board)
        self.read_dialog(WINNER[1])
        self.assertBoard(board, "after the win: the pieces stay")
        self.assertTurn(2)


class FollowGame(Scenario):
    # 42 pieces, red first, no four for either player at any point (scenarios.py's draw).
    COLUMNS = "643426421252361677317153414534371522655677"

    def test_a_whole_game_followed_from_the_cells_alone_then_the_draw(self):
        """After every move the board read from the cells' names is the rules' board (and the
        screen's); the draw's box is read, and every cell says once that it is empty again."""
        moves = [(1 + i % 2, int(c)) for i, c in enumerate(self.COLUMNS)]
        board = empty_board()
        for player, column in moves[:-1]:
            board = self.play(player, column, board)
        player, column = moves[-1]
        self.move(player, str(column))
        full = drop(board, column, player)
        last = [cell_name(r + 1, c + 1, full[r][c]) for r in range(6) for c in range(7) if full[r][c] != board[r][c]]
        self.read_dialog(DRAW)
        emptied = [cell_name(r + 1, c + 1, ".") for r in range(6) for c in range(7)]
        self.assertAnnounced(last + emptied, "the last piece, then the new game the draw starts")
        self.assertBoard(empty_board(), "after the draw")


class LateGrid(unittest.TestCase):
    """A grid added to a window after a screen reader has read the window's tree is announced:
    the reader hears a table come among the surface's children, and finds it there, cells and all."""

    def setUp(self):
        self.desktop = ScreenReaderDesktop(LATE_GRID, ASSET_DIR, assets=())
        self.desktop.__enter__()
        self.addCleanup(self.desktop.close)
        self.reader = ScreenReader()
        self.pyatspi = self.reader.pyatspi
        self.added = []
        self.pyatspi.Registry.registerEventListener(self._hear_child, "object:children-changed")
        self.desktop.start_program()

    def _hear_child(self, event):
        try:
            child = event.any_data
            self.added.append((event.type, event.source.getRoleName(), child.getRoleName(), child.name))
        except Exception:  # a child that is gone again says nothing
            self.added.append((event.type, None, None, None))

    def button(self):
        """The window's button, "Bord erbij", found by a screen reader's walk of the program."""
        registry = self.pyatspi.Registry.getDesktop(0)
        for app in (registry.getChildAtIndex(i) for i in range(registry.childCount)):
            if app is None or app.name != os.path.basename(LATE_GRID):
                continue
            pending = children(app)
            while pending:
                node = pending.pop()
                if node.getRoleName() == "push button" and node.name == "Bord erbij":
                    return node
                pending.extend(children(node))
        return None

    def test_the_board_added_later_is_announced_with_its_cells(self):
        button = self.reader.wait_for(self.button, 20, "the window's button on the accessibility bus")
        surface = button.parent
        self.assertNotIn("table", [c.getRoleName() for c in children(surface)], "no board before the press")
        self.reader.pump(0.3)
        self.added.clear()

        def board_announced():
            return any(kind.startswith("object:children-changed:add") and (role, name) == ("table", "Proefbord")
                       for kind, _, role, name in self.added)

        button.queryAction().doAction(0)
        try:
            self.reader.wait_for(board_announced, 10, "the board announced among the window's children")
        except TimeoutError:
            self.fail(f"no board announced; heard {self.added}")
        table = next(c for c in children(surface) if c.getRoleName() == "table")
        self.assertEqual(table.name, "Proefbord")
        self.assertEqual((table.queryTable().nRows, table.queryTable().nColumns), (2, 2))
        self.assertEqual([c.name for c in children(table)],
                         ["rij 1, kolom 1", "rij 1, kolom 2", "rij 2, kolom 1", "rij 2, kolom 2"])


SCENARIOS = [Tree, MovesAndNewGame, ListenOnly, Win, FollowGame, LateGrid]

if __name__ == "__main__":
    names = sys.argv[1:] or [s.__name__ for s in SCENARIOS]
    if len(names) > 1:
        # The accessibility library keeps the first bus it finds: one process a scenario.
        failed = [n for n in names if subprocess.run([sys.executable, __file__, n]).returncode != 0]
        print(f"{len(names) - len(failed)} passed, {len(failed)} failed")
        sys.exit(1 if failed else 0)
    # pyatspi warns of its own deprecated calls, which say nothing of the program.
    program = unittest.main(exit=False, verbosity=2, warnings="ignore")
    sys.exit(0 if program.result.wasSuccessful() else 1)
