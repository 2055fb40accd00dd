#!/usr/bin/env python3
"""The Windows program under Wine, played as two people play it, with the scenarios every desktop
shares where the screens agree and a few of its own where Windows shows more.

Run one scenario:   tests/e2e/windows/scenarios.py StartUp
TORNAKEL_PROGRAM names tornakel.exe, TORNAKEL_ASSETS the folder with its files and
TORNAKEL_WINE_STATE the Wine world's folder (the build's wine-players/). A failing scenario leaves the
last screen as wine-<scenario>.png in the current folder.
"""

import os
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True

import wine_desktop  # noqa: E402  (puts tests/e2e on the path)
import desktop  # noqa: E402
import scenes  # noqa: E402
from desktop import ASSETS  # noqa: E402
from game import empty_board  # noqa: E402

PROGRAM = os.environ.get("TORNAKEL_PROGRAM", os.path.join(wine_desktop.ROOT, "build", "windows", "tornakel.exe"))
ASSET_DIR = os.environ.get("TORNAKEL_ASSETS", os.path.join(wine_desktop.ROOT, "assets"))


class OnWine:
    """Runs a scenario on the Wine world's screen instead of a private X server."""

    def setUp(self):
        self.desktop = wine_desktop.WineDesktop(PROGRAM, ASSET_DIR, self.assets)
        self.desktop.__enter__()
        self.addCleanup(self.desktop.close)
        self.addCleanup(self.keep_screen_if_failed)

    def assertText(self, dialog, expected, error=False):
        # Wine's box font sets words close, so OCR may run two of them together; and it reads the
        # OK button's caption after the text.
        text = dialog.text()
        words = text.split(" ")
        if error and not any(c.isalnum() for c in words[0]):
            text = " ".join(words[1:])  # the stop icon, read as some sign
        read = text.replace(" ", "")
        self.assertEqual(read[:len(expected.replace(" ", ""))], expected.replace(" ", ""), f"the dialog's text: {text!r}")
        self.assertNotIn("gewonnen", read[len(expected.replace(" ", "")):], "more text than expected")

    def assertDesktopBox(self, box):
        # With no window manager the screen shows a box's client area only: Wine centres the whole
        # box, title bar included, so the client area lies half a title bar below the middle.
        x, y, w, h = self.desktop.frame_rect(box.wid)
        self.assertLessEqual(abs(2 * x + w - desktop.SCREEN[0]), 4, f"the box at {(x, y, w, h)} is not centred")
        self.assertLessEqual(abs(2 * y + h - desktop.SCREEN[1]), 2 * 24, f"the box at {(x, y, w, h)} is not centred")

    def keep_screen_if_failed(self):
        result = getattr(getattr(self, "_outcome", None), "result", None)
        problems = (result.failures + result.errors) if result else []
        if any(t is self or getattr(t, "test_case", None) is self for t, _ in problems):
            self.desktop.snapshot().save_png(f"wine-{type(self).__name__}.png")
            print("the program wrote:\n" + self.desktop.program_output(), file=sys.stderr)


class StartUp(OnWine, scenes.Scenario):
    def test_window_at_start(self):
        d = self.desktop
        d.start()
        self.assertEqual(d.visible_windows("Form1"), [d.main_window])
        self.assertCells(empty_board())
        self.assertEqual(d.colour_at_design(desktop.RED_DISC_POINT), desktop.RED)
        self.assertEqual(d.colour_at_design(desktop.YELLOW_DISC_POINT), desktop.YELLOW)
        self.assertEqual(d.colour_at_design(desktop.BACKGROUND_POINT), desktop.BLUE)
        self.assertTrue(d.memo_has_text(), "the text of File1.txt beside the board")
        self.assertTurn(1)
        self.assertNoDialog()


class MissingText(OnWine, scenes.MissingText):
    pass


class MovesAndTurn(OnWine, scenes.MovesAndTurn):
    pass


class Win(OnWine, scenes.Win):
    pass


class MissingFanfare(OnWine, scenes.MissingFanfare):
    pass


class Focus(OnWine, scenes.Focus):
    pass


class MissingMusic(OnWine, scenes.Scenario):
    assets = tuple(a for a in ASSETS if a != "vrolijk.mp3")

    def test_music_button_shows_the_devices_error(self):
        d = self.desktop
        d.start()
        d.click_control("Button4")
        box = self.expect_dialog(error=True, mover=1)
        text = box.text()
        self.assertTrue(text and "gewonnen" not in text, f"the media system's own words: {text!r}")
        box.press_ok()
        self.assertNoDialog()
        # The game goes on, and stopping music that never started says nothing.
        d.click_control("Button5")
        self.assertNoDialog()
        self.play([(1, 4), (2, 4)])


PROBE = os.environ.get("TORNAKEL_PROBE", os.path.join(os.path.dirname(PROGRAM), "accessible_probe.exe"))
PIECE = {".": "leeg", "R": "rood", "Y": "geel"}
ROLE_TABLE, ROLE_CELL, ROLE_TEXT, STATE_UNAVAILABLE = 0x18, 0x1D, 0x2A, 0x1


class Accessible(OnWine, scenes.Scenario):
    """The window as a screen reader reads it from a process of its own: the board from the
    cells' names alone after every move, and each changed cell announced once."""

    def probe(self, *args, timeout=60):
        return subprocess.run([wine_desktop.WINE_RUN, self.desktop.state, PROBE, *args], env=self.desktop.env,
                              capture_output=True, timeout=timeout, check=True).stdout.decode("utf-8")

    def tree(self):
        """Every object under the surface: (depth, role, state, name)."""
        objects = []
        for line in self.probe("tree").splitlines():
            depth, role, state, name = (line.split(" ", 3) + [""])[:4]
            objects.append((int(depth), int(role), int(state), name.strip()))
        return objects

    def assertBoardRead(self, board):
        cells = [o for o in self.tree() if o[1] == ROLE_CELL]
        expected = [f"rij {r + 1}, kolom {c + 1}: {PIECE[board[r][c]]}" for r in range(6) for c in range(7)]
        self.assertEqual([o[3] for o in cells], expected, "the board as the cells' names tell it")

    def assertEntries(self, mover):
        entries = {o[3]: bool(o[2] & STATE_UNAVAILABLE) for o in self.tree() if o[3].startswith("Kolom voor")}
        self.assertEqual(entries, {"Kolom voor speler 1 (rood)": mover != 1, "Kolom voor speler 2 (geel)": mover != 2},
                         "the entry boxes by their names, the other player's disabled")

    def test_the_board_is_read_from_the_cells(self):
        d = self.desktop
        d.start()
        objects = self.tree()
        names = [o[3] for o in objects]
        self.assertEqual(names[:2], ["", "TORNAKEL!!!"], "the surface, then the heading")
        self.assertEqual(names[2:6], ["1", "2", "3", "4"], "the column numbers")
        self.assertEqual([o[3] for o in objects if o[1] == ROLE_TABLE], ["Speelbord"])
        self.assertBoardRead(empty_board())
        self.assertEntries(1)

        listener = subprocess.Popen([wine_desktop.WINE_RUN, d.state, PROBE, "listen", "15"], env=d.env,
                                    stdout=subprocess.PIPE)
        self.addCleanup(listener.wait)
        self.assertEqual(listener.stdout.readline().strip(), b"listening")
        board = self.play([(1, 4)])
        self.assertBoardRead(board)
        self.assertEntries(2)
        board = self.play([(2, 4)], board)
        self.assertBoardRead(board)
        self.assertEntries(1)
        heard = [line.decode("utf-8").strip() for line in listener.stdout.read().splitlines()]
        self.assertEqual(heard, ["changed rij 6, kolom 4: rood", "changed rij 5, kolom 4: geel"],
                         "each piece announced once, nothing else")
        # Answering the reader set COM up on the window's thread; the media device still opens.
        d.click_control("Button4")
        self.assertNoDialog()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
