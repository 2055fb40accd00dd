"""The end-to-end driver every desktop shares (tests/e2e/desktop.py), pointed at the Windows
program under Wine.

The program runs in a Wine world that tools/wine-run keeps for the Windows build's scenarios (its
prefix, its X server), so the scenarios share one screen and take turns on it. The board, the
controls and the boxes are found on that screen exactly as on Linux, the players' buttons among
them: "Speler 1" red and "Speler 2" dark when enabled, both grey when not.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
sys.path.insert(0, os.path.dirname(HERE))  # the driver, the game and the scenarios every desktop shares

import desktop  # noqa: E402
from desktop import ASSETS, Desktop  # noqa: E402

WINE_RUN = os.path.join(ROOT, "tools", "wine-run")


def wine_state():
    return os.environ["TORNAKEL_WINE_STATE"]


class WineDesktop(Desktop):
    """The Wine world's screen, with the program started in a scratch folder of `assets`."""

    def __init__(self, program, asset_dir, assets=ASSETS):
        super().__init__(program, asset_dir, assets)
        self.state = wine_state()

    def start_server(self):
        subprocess.run([WINE_RUN, "--start", self.state], check=True, timeout=300)
        self.display = subprocess.run([WINE_RUN, "--display", self.state], check=True, capture_output=True,
                                      text=True, timeout=60).stdout.strip()
        self.framebuffer = os.path.join(self.state, "Xvfb_screen0")
        self.env = dict(os.environ, DISPLAY=self.display)
        self.scratch = tempfile.mkdtemp(prefix="tornakel-wine-")
        self.game_dir = os.path.join(self.scratch, "game")
        os.mkdir(self.game_dir)
        for name in self.assets:
            shutil.copy(os.path.join(self.asset_dir, name), self.game_dir)

    def start_program(self, command=None):
        self.log = os.path.join(self.scratch, "program.log")
        with open(self.log, "wb") as log:
            self.app = subprocess.Popen([WINE_RUN, self.state, *(command or [self.program])], cwd=self.game_dir,
                                        env=self.env, stdout=log, stderr=subprocess.STDOUT,
                                        preexec_fn=desktop.end_with_parent)

    def close(self):
        # The program, not the world: the next scenario uses the same screen.
        if self.app and self.app.poll() is None:
            self.app.send_signal(signal.SIGTERM)
            try:
                self.app.wait(10)
            except subprocess.TimeoutExpired:
                self.app.kill()
                self.app.wait()
        for wid in self.visible_windows(desktop.MAIN_TITLE) + self.visible_windows(desktop.TITLE):
            self.xdotool("windowkill", wid, check=False)
        if self.scratch:
            shutil.rmtree(self.scratch, ignore_errors=True)

    def move(self, player, text):
        """As a player does it: clicks into their entry box, selects what it holds from its end
        to its start (the system's entry box takes no Ctrl+A), types over it, presses the button."""
        edit, button = desktop.PLAYER_CONTROLS[player]
        ex, ey = self.board.control_centre(edit)
        bx, by = self.board.control_centre(button)
        args = ["mousemove", ex, ey, "click", "1", "key", "End", "shift+Home", "BackSpace"]
        if text:
            args += ["type", "--delay", "5", text]
        self.xdotool(*args)
        self.click(bx, by)
