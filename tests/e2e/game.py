"""What every scenario knows of the game itself, whichever desktop shows it: the texts its boxes
say, the board as six strings of seven cells, and where a dropped piece comes to rest."""

NO_NUMBER = {1: "Geef een getal in!", 2: "geef een getal in!"}
ABOVE_SEVEN = "Geef een getal in die kleiner is dan 7"
COLUMN_FULL = {1: "Rij vol", 2: "Rij voll"}
WINNER = {1: "Speler rood heeft gewonnen!!", 2: "speler geel heeft gewonnen!"}
DRAW = "Niemand heeft gewonnen!!\nHet spel begint op nieuw!!"

# A cell of the board as these strings hold it: empty, a red piece (player 1), a yellow one.
LETTER = {1: "R", 2: "Y"}


def empty_board():
    return ["......."] * 6


def drop(board, column, player):
    """The board after a piece of `player` comes to rest in `column` (1..7)."""
    rows = [list(r) for r in board]
    for row in reversed(rows):
        if row[column - 1] == ".":
            row[column - 1] = LETTER[player]
            return ["".join(r) for r in rows]
    raise AssertionError(f"column {column} is full")


def other(player):
    return 3 - player
