#!/usr/bin/env python3
"""The Windows program under Wine, played as two people play it, with the end-to-end suite's own
scenarios where the screens agree and a few of its own where Windows shows more.

Run one scenario:   tests/windows/scenarios.py StartUp
TORNAKEL_PROGRAM names tornakel.exe, TORNAKEL_ASSETS the folder with its files and
TORNAKEL_WINE_STATE the Wine world's folder (the build's wine/). A failing scenario leaves the
last screen as wine-<scenario>.png in the current folder.
"""

import os
import sys
import unittest

sys.dont_write_bytecode = True

import wine_desktop  # noqa: E402  (puts tests/e2e on the path)
import desktop  # noqa: E402
import scenarios as e2e  # noqa: E402
from desktop import ASSETS, TITLE, empty_board  # noqa: E402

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


class StartUp(OnWine, e2e.Scenario):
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


class MissingText(OnWine, e2e.MissingText):
    pass


class MovesAndTurn(OnWine, e2e.MovesAndTurn):
    pass


class Win(OnWine, e2e.Win):
    pass


class MissingFanfare(OnWine, e2e.MissingFanfare):
    pass


class MissingMusic(OnWine, e2e.Scenario):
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


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
