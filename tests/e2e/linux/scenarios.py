#!/usr/bin/env python3
"""The real program under a real X server, played as two people play it.

Run one scenario:   tests/e2e/linux/scenarios.py StartUp
Run them all:       tests/e2e/linux/scenarios.py
Under openbox:      tests/e2e/linux/scenarios.py --window-manager StartUp
TORNAKEL_PROGRAM names the program (default build/check/tornakel), TORNAKEL_ASSETS the folder
with its files (default assets/). A failing scenario leaves the last screen as
e2e-<scenario>.png in the current folder.

Needs what packages.txt lists for them: Xvfb, xdotool, xwininfo and xprop, openbox, tesseract
(reads the dialogs' texts back), pulseaudio and parec (the Sound scenario hears the program).
A missing one is a failure: a check that quietly does not run would pass for one that holds.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
sys.path.insert(0, os.path.dirname(HERE))  # the driver, the game and the scenarios every desktop shares

import desktop  # noqa: E402
import game  # noqa: E402
import scenes  # noqa: E402
import sound  # noqa: E402
from desktop import ASSETS, Desktop  # noqa: E402
from game import NO_NUMBER, drop, empty_board  # noqa: E402

PROGRAM = os.environ.get("TORNAKEL_PROGRAM", os.path.join(ROOT, "build", "check", "tornakel"))
ASSET_DIR = os.environ.get("TORNAKEL_ASSETS", os.path.join(ROOT, "assets"))
# Whether openbox frames the windows, as on a player's desktop: set by --window-manager.
WINDOW_MANAGER = False

# OCR reads a box's lines as one.
DRAW = game.DRAW.replace("\n", " ")


class OnX:
    """Runs a scenario on a private X server of its own, bare or under openbox."""

    program_name = None  # the program's own

    def setUp(self):
        self.desktop = Desktop(PROGRAM, ASSET_DIR, self.assets, window_manager=WINDOW_MANAGER,
                               program_name=self.program_name)
        self.desktop.__enter__()
        self.addCleanup(self.desktop.close)
        self.addCleanup(self.keep_screen_if_failed)

    def keep_screen_if_failed(self):
        result = getattr(getattr(self, "_outcome", None), "result", None)
        problems = (result.failures + result.errors) if result else []
        failed = any(t is self or getattr(t, "test_case", None) is self for t, _ in problems)
        if failed and self.desktop.display:
            self.desktop.snapshot().save_png(f"e2e-{type(self).__name__}.png")
            print(f"the screen is in e2e-{type(self).__name__}.png; the program wrote:\n"
                  + self.desktop.program_output(), file=sys.stderr)

    def assertDesktopBox(self, box):
        """What a desktop shows of a box beyond its caption, icon and text."""
        x, y, w, h = self.desktop.frame_rect(box.wid)
        # The screen's middle pixel is (799, 599); a frame of odd size centres on a half pixel.
        self.assertLessEqual(abs(2 * x + w - desktop.SCREEN[0]) + abs(2 * y + h - desktop.SCREEN[1]), 4,
                             f"the box at {(x, y, w, h)} is not centred on the screen")
        self.assertEqual(len(box.button_marks()), 2, "the button shows the two letters of OK and no icon")
        self.assertEqual(self.desktop.asks_for_buttons(box.wid), set(), "the box asks for a minimise or maximise button")
        if WINDOW_MANAGER:
            self.assertIn(self.desktop.title, self.desktop.title_bar_text(box.wid), "the caption in full")
            self.assertFalse(self.desktop.may_maximise(box.wid), "the box can be maximised")


class StartUp(OnX, scenes.Scenario):
    def test_window_at_start(self):
        self.desktop.start()
        self.assertEqual(self.desktop.visible_windows("Form1"), [self.desktop.main_window])
        self.assertEqual(self.desktop.frame_rect(self.desktop.main_window)[:2], (-57, 427),
                         "the window opens where it was laid out, partly off the screen")
        # The layout's size is the window's with its frame: under a window manager, whatever frame
        # it draws; with none, there is no frame and the inside is as the layout was drawn.
        if WINDOW_MANAGER:
            size, what = (977, 681), "frame included"
            measure = lambda: self.desktop.frame_rect(self.desktop.main_window)[2:]  # noqa: E731
        else:
            size, what = (961, 642), "inside, on a server without frames"
            measure = lambda: self.desktop.geometry(self.desktop.main_window)[2:]  # noqa: E731
        try:
            desktop.wait_until(lambda: measure() == size, 5, "the window's size")
        except TimeoutError:
            self.assertEqual(measure(), size, f"the window's size, {what}")
        self.assertCells(empty_board())
        self.assertEqual(self.desktop.colour_at_design(desktop.RED_DISC_POINT), desktop.RED)
        self.assertEqual(self.desktop.colour_at_design(desktop.YELLOW_DISC_POINT), desktop.YELLOW)
        self.assertEqual(self.desktop.colour_at_design(desktop.BACKGROUND_POINT), desktop.BLUE)
        self.assertTrue(self.desktop.memo_has_text(), "the text of File1.txt beside the board")
        self.assertTurn(1)
        self.assertNoDialog()


class MissingText(OnX, scenes.MissingText):
    pass


class MovesAndTurn(OnX, scenes.MovesAndTurn):
    pass


class Win(OnX, scenes.Win):
    pass


class Draw(OnX, scenes.Scenario):
    # 42 pieces, red first, no four for either player at any point.
    COLUMNS = "643426421252361677317153414534371522655677"
    BEFORE_LAST = ["RYRYRY.", "YRRRYRR", "YYYRYYY", "YYRRYYR", "RYRYRYY", "RRRYRRR"]

    def test_full_board_starts_a_new_game(self):
        d = self.desktop
        d.start()
        moves = [(1 + i % 2, int(c)) for i, c in enumerate(self.COLUMNS)]
        board = self.play(moves[:-1])
        self.assertEqual(board, self.BEFORE_LAST)
        last_player, last_column = moves[-1]
        self.assertEqual(last_player, 2)
        d.move(last_player, str(last_column))
        full = drop(board, last_column, last_player)
        self.assertCells(full)
        self.expect_dialog(DRAW, mover=2).press_ok()
        self.assertCells(empty_board())
        self.assertTurn(1)
        self.assertNoDialog()
        self.play([(1, 4)])


class MissingFanfare(OnX, scenes.MissingFanfare):
    pass


class Focus(OnX, scenes.Focus):
    pass


class Boxes(OnX, scenes.Scenario):
    """The error box and the plain message as the desktop shows them: centred on the screen, wide
    enough for the whole caption, a plain OK, and no way to maximise them. The program file has a
    long name here, which makes a caption far wider than the boxes' texts."""
    assets = tuple(a for a in ASSETS if a != "File1.txt")
    program_name = "Tornakel voor twee spelers aan een computer"

    def test_centred_caption_in_full_and_a_plain_ok(self):
        d = self.desktop
        d.start_program()
        box = self.expect_dialog("File not found.", error=True)
        self.assertDesktopBox(box)
        box.press_ok()
        d.wait_for_main_window()
        d.move(1, "drie")
        box = self.expect_dialog(NO_NUMBER[1], mover=1)
        self.assertDesktopBox(box)
        box.press_ok()


class Sound(OnX, scenes.Scenario):
    def setUp(self):
        super().setUp()
        self.sound = sound.SoundServer(os.path.join(self.desktop.scratch, "sound"))
        self.sound.__enter__()
        self.addCleanup(self.sound.close)
        self.desktop.env.update(self.sound.client_env)

    def assertLoud(self, start, end, what):
        self.assertGreaterEqual(self.sound.peak(start, end), sound.LOUD, what)

    def assertSilent(self, start, end, what):
        self.assertLessEqual(self.sound.peak(start, end), sound.SILENT, what)

    def test_victory_tune_and_music(self):
        d, s = self.desktop, self.sound
        d.start()
        now = s.position()
        self.assertSilent(now, now + 0.5, "nothing sounds at start-up")

        self.play([(1, 1), (2, 2), (1, 1), (2, 2), (1, 1), (2, 2)])
        won = s.position()
        d.move(1, "1")
        box = self.expect_dialog()  # its text is read in Win; reading it here takes the tune's time
        started = s.first_loud(won, 3)
        self.assertIsNotNone(started, "the victory tune sounds within 3 s of the winning move")
        box.press_ok()
        closed = s.position()
        self.assertLoud(closed, closed + 0.3, "closing the winner's message leaves the tune playing")
        # The tune lasts some seconds: stop it well before its end, and hear it up to the press.
        self.assertLess(s.position() - started, 2.5, "too slow to catch the tune before its end")
        pressed = s.position()
        d.click_control("Button3")
        self.assertLoud(pressed - 0.3, pressed, "the tune still played when the new game was asked for")
        self.assertSilent(pressed + 0.5, pressed + 1.5, "a new game silences the tune")
        self.assertCells(empty_board())

        pressed = s.position()
        d.click_control("Button4")
        started = s.first_loud(pressed, 5)
        self.assertIsNotNone(started, "the music button starts music within 5 s")
        self.assertLoud(started + 0.5, started + 1.5, "the music goes on")
        pressed = s.position()
        d.click_control("Button5")
        self.assertLoud(pressed - 0.3, pressed, "the music still played when it was stopped")
        self.assertSilent(pressed + 0.5, pressed + 1.5, "the stop button silences the music")
        self.assertNoDialog()

    def test_closing_the_window_silences_both_players_and_ends_the_program(self):
        d, s = self.desktop, self.sound
        d.start()
        board = self.play([(1, 1), (2, 2), (1, 1), (2, 2), (1, 1), (2, 2)])
        d.move(1, "1")
        self.expect_dialog().press_ok()
        d.click_control("Button4")
        self.assertIsNotNone(s.first_loud(s.position(), 5), "the music or the tune sounds")
        self.assertEqual(len(s.streams()), 2, "the tune and the music both play")
        self.assertNotEqual(d.cells(), board, "the winning move was made")

        d.close_window(d.main_window)
        # Every look at the window is followed by one at the streams: none may be left once the
        # window is seen gone.
        def gone():
            if d.visible_windows(desktop.MAIN_TITLE):
                return False
            self.assertEqual(s.streams(), [], "a sound stream outlived the window")
            return True
        desktop.wait_until(gone, 10, "the window to close")
        closed = s.position()
        self.assertSilent(closed + 0.3, closed + 1.3, "no sound after the window has gone")
        try:
            status = d.app.wait(10)
        except subprocess.TimeoutExpired:
            self.fail("the program goes on running after its window has closed")
        self.assertEqual(status, 0, "the program's exit status")


class NoDisplay(unittest.TestCase):
    """Started where no window can open, the program says so in one line and ends with status 1."""

    LINE = "tornakel: there is no display to open the window on; start it from a desktop session.\n"

    @staticmethod
    def free_display_number():
        """A display number no X server here uses, by its socket and lock file."""
        return next(n for n in range(190, 290)
                    if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"))

    def test_one_line_and_status_one(self):
        free = self.free_display_number()
        cases = [
            ("no display at all", {}),
            ("DISPLAY names a server that is not there", {"DISPLAY": f":{free}"}),
            ("DISPLAY names a forwarding that is gone", {"DISPLAY": f"127.0.0.1:{free}"}),
            # It counts as a display: the toolkit is started, and finds no display to use.
            ("WAYLAND_DISPLAY alone, no compositor", {"WAYLAND_DISPLAY": "tornakel-e2e-none"}),
        ]
        with tempfile.TemporaryDirectory(prefix="tornakel-e2e-") as scratch:
            runtime = os.path.join(scratch, "runtime")
            os.mkdir(runtime, 0o700)
            for what, variables in cases:
                with self.subTest(what):
                    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": scratch,
                           "XDG_RUNTIME_DIR": runtime, **variables}
                    result = subprocess.run([os.path.abspath(PROGRAM)], cwd=scratch, env=env,
                                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=30)
                    self.assertEqual(result.stdout.decode(errors="replace"), self.LINE)
                    self.assertEqual(result.returncode, 1)

    def test_the_line_names_the_program_file(self):
        """A copy of the program under another name says its own name, as a command does."""
        with tempfile.TemporaryDirectory(prefix="tornakel-e2e-") as scratch:
            copy = os.path.join(scratch, "Schijfval-Proef-B2")
            shutil.copy(os.path.abspath(PROGRAM), copy)
            env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": scratch}
            result = subprocess.run([copy], cwd=scratch, env=env,
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=30)
            self.assertEqual(result.stdout.decode(errors="replace"),
                             self.LINE.replace("tornakel:", "Schijfval-Proef-B2:", 1))
            self.assertEqual(result.returncode, 1)


if __name__ == "__main__":
    if "--window-manager" in sys.argv:
        sys.argv.remove("--window-manager")
        WINDOW_MANAGER = True
    program = unittest.main(exit=False, verbosity=2)
    sys.exit(0 if program.result.wasSuccessful() else 1)
