#pragma once

// What the window tests share: a scratch current directory holding the files a test wants, the
// window made as the game makes it with a dialog recorder standing in for the dialogs, moves made
// as a player makes them, and boards written as pictures.

#include "Board.h"
#include "Dialogs.h"
#include "Forms.h"
#include "GameStart.h"
#include "Probe.h"
#include "Scratch.h"
#include "Unit1.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace windowtest {

namespace fs = std::filesystem;
namespace probe = contract::probe;

// ---- what a player sees and hears ----

DialogRecord Beep();
DialogRecord Message(const std::string& text);
DialogRecord ErrorBox(const std::string& text);
using Journal = std::vector<DialogRecord>;

// ---- the turn and the moves ----

TButton* ButtonOf(int player);
TEdit* EditOf(int player);

// The player whose button and entry box are both enabled while the other pair is disabled; 0
// when the four flags show no such state.
int PlayerToMove();

// Presses the button's widget, the real press path: a disabled button cannot be pressed, and an
// exception from the handler reaches the application's error box.
void Press(TButton* button);

// A move as a player makes it: the text typed into their own entry box, then their button.
void Play(int player, const std::string& text);
// Whoever is to move drops a piece into each column in turn.
void PlayColumns(const std::vector<int>& columns);

// ---- boards ----

// Rows 1 to 6 top down, one character a cell: '.' empty, 'R' player 1, 'Y' player 2.
using Picture = std::array<std::string, 6>;
TBoard BoardOf(const Picture& picture);
TBoard NewGameBoard();
std::string Describe(const TBoard& board);

TColor ColourOf(std::uint8_t cell);
// Every cell shape's brush colour, row by row.
std::array<TColor, 42> ShapeColours();
// Every shape's colour is that of its cell on the board.
::testing::AssertionResult ShapesShow(const TBoard& board);

// The state a player can see, taken at one moment.
struct Snapshot {
    TBoard board{};
    std::array<TColor, 42> colours{};
    bool button1 = false, edit1 = false, button2 = false, edit2 = false;
    std::string text1, text2;
    bool tuneOpen = false, musicOpen = false;
};
Snapshot TakeSnapshot();

// ---- move sequences ----

enum class Ending {
    Draw,          // the board fills without a four for either player
    OpenerWins,    // the opener makes four on the way; the other player fills the board
    FourFillsBoard // no four until the 42nd piece, which makes one for its mover
};

// Columns for 42 alternating moves from an empty board that end as asked, found by a small
// search on the rules' own board and checked with FindFour. The opener's pieces are the first,
// third, ... of the sequence, whichever player the opener is.
std::vector<int> FillingSequence(Ending ending);

// ---- the fixture ----

// The window as the game makes it, in a scratch folder holding the game's files, with a dialog
// recorder alive from before the window is made until after it is gone.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Application->CreateForm(Form1), as the program's main block does it. The board is all
    // zeros before, as at program start.
    void CreateWindow();
    void ShowWindow();
    // Application->DestroyForms(), and the module state back to program start.
    void DestroyWindow();

    ScratchFolder scratch_;
    DialogRecorder recorder_;
};

// The same without the window: a test first puts the files it wants into the scratch folder.
class BareStartTest : public WindowTest {
protected:
    void SetUp() override {}
};

} // namespace windowtest
