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

    TMemo* Memo1 = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TButton* Button3 = nullptr;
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
    TMediaPlayer* MediaPlayer1 = nullptr;
    TButton* Button4 = nullptr;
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
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label8 = nullptr;
    TMediaPlayer* MediaPlayer2 = nullptr;
    TButton* Button5 = nullptr;
    TShape* Shape43 = nullptr;
    TShape* Shape44 = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label10 = nullptr;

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
