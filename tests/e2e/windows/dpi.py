#!/usr/bin/env python3
"""The Windows program on a display of 144 dots an inch, as a Windows desktop set to 150 % has it.

    dpi.py Scaled      the window's layout grows by its own rule, sharp: by the window font's text
                       height at 144 dots an inch over the 13 it was drawn at; the board's outlines
                       stay one pixel wide and its cells square, and the memo reads as text

It runs in a Wine world of its own (TORNAKEL_WINE_STATE names it; the build's wine-144/), whose
prefix says 144 dots an inch, so that the other tests' world keeps its 96, and whose screen is as
large as such a display (the window opens where the layout says, its bottom 1.5 times as far down).
"""

import os
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True

import wine_desktop  # noqa: E402  (puts tests/e2e on the path)

PROGRAM = os.environ.get("TORNAKEL_PROGRAM", os.path.join(wine_desktop.ROOT, "build", "windows", "tornakel.exe"))
ASSET_DIR = os.environ.get("TORNAKEL_ASSETS", os.path.join(wine_desktop.ROOT, "assets"))
PROBE = os.environ.get("TORNAKEL_TEXT_HEIGHT_PROBE",
                       os.path.join(os.path.dirname(PROGRAM), "text_height_probe.exe"))
DPI = 144
DESIGNED_TEXT_HEIGHT = 13
SCREEN = (2400, 1800)
os.environ["TORNAKEL_WINE_SCREEN"] = f"{SCREEN[0]}x{SCREEN[1]}x24"


def wine(*args):
    return subprocess.run([wine_desktop.WINE_RUN, wine_desktop.wine_state(), *args], capture_output=True,
                          text=True, timeout=120, check=True).stdout


def set_display_dpi(dpi):
    """The prefix's pixels per inch, where Windows keeps them: read by each program as it starts."""
    for key in (r"HKCU\Control Panel\Desktop", r"HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts"):
        wine("reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f")


def outlines(start, step, count, text_height):
    """Where the layout's rule puts a row of cells' shared outlines, from the first: each cell's
    first and last pixel scaled, rounded down."""
    first = start * text_height // DESIGNED_TEXT_HEIGHT
    return [(start + step * k) * text_height // DESIGNED_TEXT_HEIGHT - first for k in range(count + 1)]


class Scaled(unittest.TestCase):
    def setUp(self):
        subprocess.run([wine_desktop.WINE_RUN, "--start", wine_desktop.wine_state()], check=True, timeout=300)
        set_display_dpi(DPI)
        probe = dict(line.split() for line in wine(PROBE).splitlines())
        self.assertEqual(int(probe["dpi"]), DPI, "the display's dots an inch as the program sees them")
        self.text_height = int(probe["text_height"])
        self.desktop = wine_desktop.WineDesktop(PROGRAM, ASSET_DIR)
        self.desktop.__enter__()
        self.addCleanup(self.desktop.close)

    def test_the_layout_grows_with_the_text_height_and_stays_sharp(self):
        ratio = self.text_height / DESIGNED_TEXT_HEIGHT
        self.assertGreaterEqual(ratio, 1.3, f"text {self.text_height} high at {DPI} dots an inch")
        d = self.desktop
        board = d.start(timeout=60).board
        try:
            # One pixel per outline: drawn at the display's size, not a smaller picture stretched.
            for line in board.rows + board.cols:
                self.assertEqual(line[0], line[1], f"an outline {line[1] - line[0] + 1} pixels wide")
            rows = [first - board.rows[0][0] for first, _ in board.rows]
            cols = [first - board.cols[0][0] for first, _ in board.cols]
            self.assertEqual(cols, outlines(216, 64, 7, self.text_height), "the columns' outlines")
            self.assertEqual(rows, outlines(160, 64, 6, self.text_height), "the rows' outlines")
            for r in range(6):
                for c in range(7):
                    width, height = cols[c + 1] - cols[c], rows[r + 1] - rows[r]
                    self.assertLessEqual(abs(width - height), 1, f"cell ({r + 1}, {c + 1}) is {width} x {height}")

            # The memo's text, in the window font grown alike, reads as the file's first lines (as
            # far as the window's right edge, which cuts the memo off as at 96). The first line is
            # left out: the memo has the focus, and its caret stands before the first letter.
            x, y, w, h = board.control_rect("Memo1")
            read = d.read_text((x + 3, y + 3, min(w, SCREEN[0] - x) - 6, round(3.2 * self.text_height)))
            with open(os.path.join(ASSET_DIR, "File1.txt"), encoding="utf-8") as text:
                for line in text.read().splitlines()[1:3]:
                    self.assertIn(" ".join(line.split()[:3]), read, "the memo's first lines")
        except AssertionError:
            d.snapshot().save_png("wine-dpi.png")
            raise


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
