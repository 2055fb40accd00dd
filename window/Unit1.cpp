#include "Unit1.h"

#include "Board.h"
#include "Dialogs.h"
#include "FindFour.h"
#include "SysUtils.h"
#include "TextFile.h"

#include <string>
#include <utility>

TForm1* Form1 = nullptr;
std::array<std::array<TShape*, 7>, 6> CellShapes{};

// What sets the two players apart; the move itself is the same for both.
struct TForm1::Player {
    std::uint8_t number;
    TColor colour;
    const char* noNumber;
    const char* aboveSeven;
    const char* columnFull;
    TButton* button;
    TEdit* edit;
    TButton* nextButton;
    TEdit* nextEdit;
};

// Columns below 1 pass the upper bound; they get a refusal of their own.
static const char* const BelowOne = "Geef een getal in van 1 tot en met 7";

FormBindings TForm1::Bindings()
{
    return {
        {
            Field("Memo1", Memo1), Field("Label1", Label1), Field("Edit1", Edit1), Field("Edit2", Edit2),
            Field("Button1", Button1), Field("Button2", Button2), Field("Label2", Label2),
            Field("Label3", Label3), Field("Label4", Label4), Field("Label5", Label5),
            Field("Button3", Button3), Field("Shape1", Shape1), Field("Shape2", Shape2),
            Field("Shape3", Shape3), Field("Shape4", Shape4), Field("Shape5", Shape5),
            Field("Shape6", Shape6), Field("Shape7", Shape7), Field("Shape8", Shape8),
            Field("Shape9", Shape9), Field("Shape10", Shape10), Field("Shape11", Shape11),
            Field("Shape12", Shape12), Field("Shape13", Shape13), Field("Shape14", Shape14),
            Field("Shape15", Shape15), Field("Shape16", Shape16), Field("MediaPlayer1", MediaPlayer1),
            Field("Button4", Button4), Field("Shape17", Shape17), Field("Shape18", Shape18),
            Field("Shape19", Shape19), Field("Shape20", Shape20), Field("Shape21", Shape21),
            Field("Shape22", Shape22), Field("Shape23", Shape23), Field("Shape24", Shape24),
            Field("Shape25", Shape25), Field("Shape26", Shape26), Field("Shape27", Shape27),
            Field("Shape28", Shape28), Field("Shape29", Shape29), Field("Shape30", Shape30),
            Field("Shape31", Shape31), Field("Shape32", Shape32), Field("Shape33", Shape33),
            Field("Shape34", Shape34), Field("Shape35", Shape35), Field("Shape36", Shape36),
            Field("Shape37", Shape37), Field("Shape38", Shape38), Field("Shape39", Shape39),
            Field("Shape40", Shape40), Field("Shape41", Shape41), Field("Shape42", Shape42),
            Field("Label6", Label6), Field("Label7", Label7), Field("Label8", Label8),
            Field("MediaPlayer2", MediaPlayer2), Field("Button5", Button5), Field("Shape43", Shape43),
            Field("Shape44", Shape44), Field("Label9", Label9), Field("Label10", Label10),
        },
        {
            Handler("FormCreate", this, &TForm1::FormCreate),
            Handler("Button1Click", this, &TForm1::Button1Click),
            Handler("Button2Click", this, &TForm1::Button2Click),
            Handler("Button3Click", this, &TForm1::Button3Click),
            Handler("Button4Click", this, &TForm1::Button4Click),
            Handler("Button5Click", this, &TForm1::Button5Click),
        },
    };
}

std::array<TShape*, 42> TForm1::CellShapeFields() const
{
    return {Shape1,  Shape2,  Shape3,  Shape4,  Shape5,  Shape6,  Shape7,  Shape8,  Shape9,  Shape10, Shape11,
            Shape12, Shape13, Shape14, Shape15, Shape16, Shape17, Shape18, Shape19, Shape20, Shape21, Shape22,
            Shape23, Shape24, Shape25, Shape26, Shape27, Shape28, Shape29, Shape30, Shape31, Shape32, Shape33,
            Shape34, Shape35, Shape36, Shape37, Shape38, Shape39, Shape40, Shape41, Shape42};
}

TShape* CellShape(int row, int column)
{
    return CellShapes.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column - 1));
}

void TForm1::FormCreate(TObject*)
{
    // The board must be ready for the first move even when the text file cannot be read and
    // its error box is shown.
    try {
        ReadTextFile();
    } catch (...) {
        SetUpBoard();
        throw;
    }
    SetUpBoard();
}

void TForm1::ReadTextFile()
{
    TextFile file;
    AssignFile(file, "File1.txt");
    Reset(file);
    std::string line;
    while (!Eof(file)) {
        ReadLn(file, line);
        Memo1->Lines.Add(line);
    }
    CloseFile(file);
}

void TForm1::SetUpBoard()
{
    LayFloor();
    const std::array<TShape*, 42> shapes = CellShapeFields();
    for (int n = 1; n <= 42; ++n)
        CellShapes[static_cast<std::size_t>((n - 1) % 6)][static_cast<std::size_t>((n - 1) / 6)] =
            shapes[static_cast<std::size_t>(n - 1)];
    Button2->Enabled = false;
    Edit2->Enabled = false;
    NameForScreenReaders();
}

// What a screen reader says of the board, the discs and the entry boxes: nothing the screen
// shows changes, and nothing is asked of it until such a reader runs.
void TForm1::NameForScreenReaders()
{
    Edit1->AccessibleName = "Kolom voor speler 1 (rood)";
    Edit2->AccessibleName = "Kolom voor speler 2 (geel)";
    Shape43->AccessibleName = "Schijf van speler 1 (rood)";
    Shape44->AccessibleName = "Schijf van speler 2 (geel)";

    TAccessibleGrid board;
    board.Name = "Speelbord";
    board.Rows = BoardRows;
    board.Columns = BoardColumns;
    for (int row = 1; row <= BoardRows; ++row)
        for (int column = 1; column <= BoardColumns; ++column)
            board.Cells.push_back(CellShape(row, column));
    // A cell says what it shows, as a player who sees it would.
    board.CellName = [](int row, int column) {
        const TColor colour = CellShape(row, column)->Brush.Color;
        const char* piece = colour == clRed ? "rood" : colour == clYellow ? "geel" : "leeg";
        return "rij " + std::to_string(row) + ", kolom " + std::to_string(column) + ": " + piece;
    };
    AddAccessibleGrid(std::move(board));
}

bool IsNumber(const std::string& text)
{
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    const std::size_t end = text.size();
    while (i < end && text[i] == ' ')
        ++i;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t body = i;
    while (i < end && isDigit(text[i]))
        ++i;
    if (i < end && text[i] == '.') {
        ++i;
        while (i < end && isDigit(text[i]))
            ++i;
    }
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t digits = i;
        while (i < end && isDigit(text[i]))
            ++i;
        if (i == digits)
            return false;
    }
    return i > body && i == end;
}

void TForm1::Button1Click(TObject*)
{
    Move({1, clRed, "Geef een getal in!", "Geef een getal in die kleiner is dan 7", "Rij vol", Button1, Edit1,
          Button2, Edit2});
}

void TForm1::Button2Click(TObject*)
{
    Move({2, clYellow, "geef een getal in!", "Geef een getal in die kleiner is dan 7", "Rij voll", Button2, Edit2,
          Button1, Edit1});
}

void TForm1::Move(const Player& player)
{
    const std::string text = player.edit->Text;
    if (!IsNumber(text)) {
        MessageBeep(0);
        ShowMessage(player.noNumber);
    } else {
        // A number that is no 32-bit integer raises here and leaves the move undone.
        const std::int32_t column = StrToInt(text);
        if (!ValidColumn(column)) {
            MessageBeep(0);
            ShowMessage(player.aboveSeven);
        } else if (column < 1) {
            MessageBeep(0);
            ShowMessage(BelowOne);
        } else {
            const int row = LandingRow(column);
            if (row == 0) {
                // The player may correct the number: the turn and the text stay.
                ShowMessage(player.columnFull);
                return;
            }
            StorePiece(row, column, player.number);
            CellShape(row, column)->Brush.Color = player.colour;
            CheckWinner(player.number);

            player.button->Enabled = false;
            player.edit->Enabled = false;
            player.nextButton->Enabled = true;
            player.nextEdit->Enabled = true;
        }
    }
    player.edit->Text = "";
}

// Deliberately a free routine that reaches the window through Form1, as the game has it.
void CheckWinner(std::uint8_t player)
{
    if (FindFour(player)) {
        PlayFanfare();
        ShowMessage(player == 1 ? "Speler rood heeft gewonnen!!" : "speler geel heeft gewonnen!");
    } else if (BoardFull(Board)) {
        MessageBeep(0);
        ShowMessage("Niemand heeft gewonnen!!\rHet spel begint op nieuw!!");
        Form1->Button3->Click();
    }
}

void TForm1::Button3Click(TObject*)
{
    // Cell by cell, as the game has it: each cell is emptied, painted white and the tune stopped
    // before the next. ClearBoard would leave the same board but empty it all before the first
    // cell is painted, which is not the game's order of effects.
    for (int row = 1; row <= BoardRows; ++row) {
        for (int column = 1; column <= BoardColumns; ++column) {
            Board[CellIndex(row, column)] = Empty;
            CellShape(row, column)->Brush.Color = clWhite;
            // Once per cell on purpose, as the game has it; closing a closed player does nothing.
            StopFanfare();
        }
    }
}

void TForm1::Button4Click(TObject*)
{
    StartMusic();
}

void TForm1::Button5Click(TObject*)
{
    StopMusic();
}

// The sound operations are free routines reaching the window through Form1 on purpose.
void StartMusic()
{
    Form1->MediaPlayer1->FileName = "vrolijk.mp3";
    Form1->MediaPlayer1->Open();
    Form1->MediaPlayer1->Play();
}

void StopMusic()
{
    Form1->MediaPlayer1->Close();
}

void PlayFanfare()
{
    Form1->MediaPlayer2->FileName = "champion.mid";
    Form1->MediaPlayer2->Open();
    Form1->MediaPlayer2->Play();
}

void StopFanfare()
{
    Form1->MediaPlayer2->Close();
}
