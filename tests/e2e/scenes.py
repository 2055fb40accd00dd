"""The scenarios that every desktop plays alike, and the checks they share.

A desktop's own scenarios.py runs them on its screen (OnX in linux/, OnWine in windows/): it mixes
in a class whose setUp opens `self.desktop`, a desktop.Desktop with the program started in a folder
of `self.assets`, and cleans it up, and whose assertDesktopBox checks what that desktop shows of a
box beyond its caption, icon and text.
"""

import time
import unittest

import desktop
from desktop import ASSETS, TITLE
from game import ABOVE_SEVEN, COLUMN_FULL, NO_NUMBER, WINNER, drop, empty_board, other

# How long a click that must change nothing is given to change something anyway.
QUIET = 0.4


class Scenario(unittest.TestCase):
    assets = ASSETS

    # -- checks shared by the scenarios -------------------------------------------------------

    def assertCells(self, expected, timeout=5):
        if not self.desktop.wait_for_cells(expected, timeout):
            self.assertEqual(self.desktop.cells(), expected, "the board on the screen")

    def assertTurn(self, player):
        # The buttons may repaint a moment after the cells do.
        try:
            desktop.wait_until(lambda: self.desktop.turn() == player, 2, "the turn")
        except TimeoutError:
            self.assertEqual(self.desktop.turn(), player, "whose button is enabled")

    def assertEntry(self, player, has_text, message=None, timeout=5):
        """The player's entry box shows text or not; the box repaints a moment after the program
        changed it, so this waits up to `timeout` for it."""
        try:
            desktop.wait_until(lambda: self.desktop.entry_has_text(player) == has_text, timeout, "the entry box")
        except TimeoutError:
            self.assertEqual(self.desktop.entry_has_text(player), has_text, message or "text in the entry box")

    def assertNoDialog(self):
        time.sleep(QUIET)
        self.assertEqual(self.desktop.dialogs(), [], "no dialog may be open")

    def assertText(self, dialog, expected, error=False):
        text = dialog.text()
        words = text.split(" ")
        if error and not any(c.isalnum() for c in words[0]):
            text = " ".join(words[1:])  # the stop icon, read as some sign
        self.assertEqual(text, expected, "the dialog's text as read back by OCR")

    def assertModal(self, dialog, mover):
        """While `dialog` is open, the window behind it is inactive and still shows whose turn it
        is (a caption drawn in the inactive window's colours would lose its own), and presses on
        the window's buttons change nothing."""
        try:
            desktop.wait_until(lambda: self.desktop.focused_window() != self.desktop.main_window, 5,
                               "the box to take the focus from the window")
        except TimeoutError:
            self.fail("the window behind the box keeps the focus")
        self.assertEqual(self.desktop.turn(), mover, "whose button is enabled, seen behind the box")
        before = self.desktop.cells()
        for control in ("Button3", desktop.PLAYER_CONTROLS[mover][1]):
            x, y = self.desktop.board.control_centre(control)
            dx, dy, dw, dh = dialog.rect
            self.assertFalse(dx <= x < dx + dw and dy <= y < dy + dh, f"{control} lies under the dialog")
            self.desktop.click(x, y)
        time.sleep(QUIET)
        self.assertEqual(self.desktop.cells(), before, "the board changed behind a modal dialog")
        self.assertEqual([d.wid for d in self.desktop.dialogs()], [dialog.wid],
                         "a press behind the dialog opened another one, or closed it")

    def expect_dialog(self, text=None, error=False, mover=None):
        """Waits for the next dialog and checks caption, icon, modality and text; gives it open."""
        dialog = self.desktop.wait_for_dialog()
        self.assertEqual(dialog.caption, self.desktop.title)
        self.assertEqual(dialog.has_error_icon(), error, "the stop icon (error box) or none (message)")
        if mover is not None:
            self.assertModal(dialog, mover)
        if text is not None:
            self.assertText(dialog, text, error)
        return dialog

    def play(self, moves, board=None):
        """Plays (player, column) moves that place a piece without any dialog; gives the board."""
        board = board or empty_board()
        for player, column in moves:
            self.assertTurn(player)
            self.desktop.move(player, str(column))
            board = drop(board, column, player)
            self.assertCells(board)
        return board


class MissingText(Scenario):
    assets = tuple(a for a in ASSETS if a != "File1.txt")

    def test_error_box_comes_before_the_window(self):
        d = self.desktop
        d.start_program()
        desktop.wait_until(lambda: d.visible_windows(TITLE) or d.visible_windows("Form1"), 20,
                           "a dialog or the window")
        self.assertEqual(d.visible_windows("Form1"), [], "the window showed before the error box")
        box = self.expect_dialog(text="File not found.", error=True)
        self.assertDesktopBox(box)
        box.press_ok()
        d.wait_for_main_window()
        self.assertCells(empty_board())
        self.assertFalse(d.memo_has_text(), "nothing was read, so the memo stays empty")
        self.assertNoDialog()
        self.play([(1, 5), (2, 5)])
        self.assertTurn(1)


class MovesAndTurn(Scenario):
    def test_pieces_turns_and_refusals(self):
        d = self.desktop
        d.start()
        # (player, typed text, column it means): the forms a column number may take.
        board = empty_board()
        for player, text, column in [(1, "4", 4), (2, "4", 4), (1, "+3", 3), (2, " 7", 7), (1, "07", 7)]:
            self.assertTurn(player)
            d.move(player, text)
            board = drop(board, column, player)
            self.assertCells(board)
            if player == 2:
                self.assertEntry(2, False, "a placed piece empties the mover's entry box")
        self.assertTurn(2)

        # (typed text, dialog text, error box, entry keeps the text): each refusal keeps the turn.
        refusals = [
            ("drie", NO_NUMBER[2], False, False),
            ("", NO_NUMBER[2], False, False),
            ("3a", NO_NUMBER[2], False, False),
            ("8", ABOVE_SEVEN, False, False),
            ("2.5", "'2.5' is not a valid integer value.", True, True),
        ]
        for text, message, error, kept in refusals:
            with self.subTest(text=text):
                d.move(2, text)
                self.expect_dialog(message, error, mover=2).press_ok()
                self.assertCells(board)
                self.assertTurn(2)
                self.assertEntry(2, kept, "a refusal empties the entry box unless the number was no integer")

        board = self.play([(2, 7), (1, 7), (2, 7), (1, 7)], board)
        self.assertEqual([row[6] for row in board], list("RYRYRY"))
        for player, fallback in [(2, 1), (1, 2)]:
            with self.subTest(full_column_for=player):
                self.assertTurn(player)
                d.move(player, "7")
                box = self.expect_dialog(COLUMN_FULL[player], mover=player)
                refusal = box.image()
                box.press_ok()
                self.assertCells(board)
                self.assertTurn(player)
                # The number stays to be corrected: pressing again, typing nothing, is refused the same way.
                d.click_control(desktop.PLAYER_CONTROLS[player][1])
                again = self.expect_dialog()
                self.assertEqual(again.image(), refusal, "a second press gave another message")
                again.press_ok()
                board = self.play([(player, fallback)], board)

        board = self.play([(2, 1)], board)
        d.move(1, "drie")
        self.expect_dialog(NO_NUMBER[1], mover=1).press_ok()
        self.assertCells(board)
        self.assertTurn(1)


class Win(Scenario):
    # (winner, moves before the winning one, winning column, the board after it)
    GAMES = [
        (1, [(1, 1), (2, 2), (1, 1), (2, 2), (1, 1), (2, 2)], 1,
         [".......", ".......", "R......", "RY.....", "RY.....", "RY....."]),
        # After a new game the turn stays where it was, so yellow opens the second game.
        (2, [(2, 3), (1, 3), (2, 4), (1, 4), (2, 5), (1, 5)], 6,
         [".......", ".......", ".......", ".......", "..RRR..", "..YYYY."]),
    ]

    def test_winner_message_then_new_game(self):
        d = self.desktop
        d.start()
        for winner, moves, column, final in self.GAMES:
            with self.subTest(winner=winner):
                self.play(moves)
                d.move(winner, str(column))
                self.assertCells(final)
                self.expect_dialog(WINNER[winner], mover=winner).press_ok()
                self.assertCells(final)
                self.assertTurn(other(winner))
                if winner == 2:
                    self.assertEntry(2, False, "the winner's entry box is emptied")
                self.assertNoDialog()
                self.assertCells(final)
                d.click_control("Button3")
                self.assertCells(empty_board())
                self.assertTurn(other(winner))


class MissingFanfare(Scenario):
    assets = tuple(a for a in ASSETS if a != "champion.mid")

    def test_error_box_instead_of_the_winner(self):
        d = self.desktop
        d.start()
        self.play([(1, 1), (2, 2), (1, 1), (2, 2), (1, 1), (2, 2)])
        d.move(1, "1")
        final = [".......", ".......", "R......", "RY.....", "RY.....", "RY....."]
        self.assertCells(final)
        box = self.expect_dialog(error=True, mover=1)
        self.assertNotIn("gewonnen", box.text(), "the sound system's own words, not the winner's")
        error = box.image()
        box.press_ok()
        self.assertNoDialog()
        self.assertCells(final)
        self.assertTurn(1)
        # The mover keeps the turn and the "1": pressing again places another piece in column 1,
        # which finds the same four and the same error.
        d.click_control("Button1")
        final = drop(final, 1, 1)
        self.assertCells(final)
        again = self.expect_dialog(error=True)
        self.assertEqual(again.image(), error)
        again.press_ok()
        self.assertTurn(1)


class Focus(Scenario):
    """The keys after a move. The button that made the move is disabled by it while it has the
    focus; the focus then goes to no control, so keys do nothing, and Tab moves on from that
    button to the next control that is enabled."""

    def press(self, *keys):
        self.desktop.xdotool("key", "--delay", "20", *keys)

    def assertKeysChangeNothing(self, board):
        self.press("space", "5", "Return")
        self.assertNoDialog()
        self.assertCells(board, timeout=0)
        self.assertFalse(self.desktop.entry_has_text(2), "a key reached player 2's entry box")

    def test_keys_do_nothing_after_a_move_until_tab(self):
        d = self.desktop
        d.start()
        # By a click: "Speler 1" is clicked and keeps the focus until the move disables it.
        d.move(1, "3")
        board = drop(empty_board(), 3, 1)
        self.assertCells(board)
        self.assertTurn(2)
        self.assertKeysChangeNothing(board)
        # Tab goes on from "Speler 1" to "Speler 2", enabled by the move: Space presses it on
        # player 2's empty entry box.
        self.press("Tab", "space")
        self.expect_dialog(NO_NUMBER[2]).press_ok()
        self.assertCells(board)

        # By the keyboard: Tab from player 2's entry box to "Speler 2", then Space.
        d.click_control("Edit2")
        self.press("4", "Tab", "space")
        board = drop(board, 4, 2)
        self.assertCells(board)
        self.assertTurn(1)
        self.assertKeysChangeNothing(board)
        # After "Speler 2" comes "Spel opnieuw": Space then empties the board.
        self.press("Tab", "space")
        self.assertCells(empty_board())
        self.assertNoDialog()


