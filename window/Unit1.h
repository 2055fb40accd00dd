#pragma once

// The game window: the board's 42 cells, the two players' entry boxes and buttons, the new-game
// and music buttons, and the text box with File1.txt.

#include "ExtCtrls.h"
#include "Forms.h"
#include "MPlayer.h"
#include "StdCtrls.h"

#include <array>
#include <cstdint>
#include <string>

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* owner) : TForm(owner) {}
    const char* ClassName() const override { return "TForm1"; }

    // One field a control of Unit1.form, in the layout's order and under its names (the game's
    // own: see docs/DEVELOPING.md, "The game keeps its own names").
    TMemo* Memo1 = nullptr;  // the text box that shows File1.txt
    TLabel* Label1 = nullptr;  // the heading "TORNAKEL!!!"
    TEdit* Edit1 = nullptr;  // player 1's (red) column entry
    TEdit* Edit2 = nullptr;  // player 2's (yellow) column entry
    TButton* Button1 = nullptr;  // "Speler 1": player 1's move
    TButton* Button2 = nullptr;  // "Speler 2": player 2's move
    TLabel* Label2 = nullptr;  // Label2 to Label5: the column numbers "1" to "4" above the board
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TButton* Button3 = nullptr;  // "Spel opnieuw": a new game (also clicked by the program after a draw)
    // The board's 42 cells, Shape1 to Shape42, numbered column by column: Shape n is row
    // (n - 1) mod 6 + 1 and column (n - 1) div 6 + 1 (see CellShapes). Shape17 to Shape42 come
    // after MediaPlayer1 and Button4, as the layout creates them.
    TShape* Shape1 = nullptr;
    TShape* Shape2 = nullptr;
    TShape* Shape3 = nullptr;
    TShape* Shape4 = nullptr;
    TShape* Shape5 = nullptr;
    TShape* Shape6 = nullptr;
    TShape* Shape7 = nullptr;
    TShape* Shape8 = nullptr;
    TShape* Shape9 = nullptr;
    TShape* Shape10 = nullptr;
    TShape* Shape11 = nullptr;
    TShape* Shape12 = nullptr;
    TShape* Shape13 = nullptr;
    TShape* Shape14 = nullptr;
    TShape* Shape15 = nullptr;
    TShape* Shape16 = nullptr;
    TMediaPlayer* MediaPlayer1 = nullptr;  // the background music, vrolijk.mp3; never shown
    TButton* Button4 = nullptr;  // "Wil je naar muziek luisteren tijdens het spel?": music on
    TShape* Shape17 = nullptr;
    TShape* Shape18 = nullptr;
    TShape* Shape19 = nullptr;
    TShape* Shape20 = nullptr;
    TShape* Shape21 = nullptr;
    TShape* Shape22 = nullptr;
    TShape* Shape23 = nullptr;
    TShape* Shape24 = nullptr;
    TShape* Shape25 = nullptr;
    TShape* Shape26 = nullptr;
    TShape* Shape27 = nullptr;
    TShape* Shape28 = nullptr;
    TShape* Shape29 = nullptr;
    TShape* Shape30 = nullptr;
    TShape* Shape31 = nullptr;
    TShape* Shape32 = nullptr;
    TShape* Shape33 = nullptr;
    TShape* Shape34 = nullptr;
    TShape* Shape35 = nullptr;
    TShape* Shape36 = nullptr;
    TShape* Shape37 = nullptr;
    TShape* Shape38 = nullptr;
    TShape* Shape39 = nullptr;
    TShape* Shape40 = nullptr;
    TShape* Shape41 = nullptr;
    TShape* Shape42 = nullptr;
    TLabel* Label6 = nullptr;  // Label6 to Label8: the column numbers "5" to "7"
    TLabel* Label7 = nullptr;
    TLabel* Label8 = nullptr;
    TMediaPlayer* MediaPlayer2 = nullptr;  // the victory tune, champion.mid; never shown
    TButton* Button5 = nullptr;  // "Stoppen met musiek?": music off
    TShape* Shape43 = nullptr;  // player 1's red disc, left of the board
    TShape* Shape44 = nullptr;  // player 2's yellow disc, right of the board
    TLabel* Label9 = nullptr;  // the "1" on the red disc
    TLabel* Label10 = nullptr;  // the "2" on the yellow disc

    void FormCreate(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button4Click(TObject* Sender);
    void Button5Click(TObject* Sender);

    // The cell shapes in their order of number, Shape1 first.
    std::array<TShape*, 42> CellShapeFields() const;

protected:
    std::string LayoutName() const override { return "Unit1.form"; }
    FormBindings Bindings() override;

private:
    struct Player;
    void Move(const Player& player);
    void ReadTextFile();
    void SetUpBoard();
    void NameForScreenReaders();
};

extern TForm1* Form1;

// The shape that shows each board cell, row by row: CellShapes[r - 1][c - 1] is cell (r, c),
// the shape numbered (c - 1) * 6 + r.
extern std::array<std::array<TShape*, 7>, 6> CellShapes;
TShape* CellShape(int row, int column);

// True when the whole text reads as a real number: spaces, at most one sign, digits with an
// optional fraction and exponent, and nothing after.
bool IsNumber(const std::string& text);

// After every placed piece: a win plays the fanfare and names the winner; a full board without
// one is a draw and starts a new game.
void CheckWinner(std::uint8_t player);

void StartMusic();
void StopMusic();
void PlayFanfare();
void StopFanfare();
