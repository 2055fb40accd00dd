// Whole moves through the game's own handlers, as a press of a player's button runs them: read
// the typed column, drop the piece, colour its cell, look for a winner, hand the turn over. The
// window is never shown, so this is the cost of a move without its painting.

#include "Board.h"
#include "Boards.h"
#include "HiddenGame.h"

#include <benchmark/benchmark.h>

namespace {

DialogRecorder* recorder = nullptr;

const char* const Digits[] = {"0", "1", "2", "3", "4", "5", "6", "7"};

// Red and yellow take turns typing a column and pressing their button, 42 moves, until the board
// is full without a four: the last move also beeps, says so and empties the board by pressing the
// new-game button, so each game starts on an empty board with red to move.
void PlayDrawnGame()
{
    bool red = true;
    for (int column : DrawnGame) {
        if (red) {
            Form1->Edit1->Text = Digits[column];
            Form1->Button1->Click();
        } else {
            Form1->Edit2->Text = Digits[column];
            Form1->Button2->Click();
        }
        red = !red;
    }
}

// The benchmark means nothing unless the game really ends in a draw and starts again.
void CheckDrawnGame()
{
    recorder->Journal.clear();
    PlayDrawnGame();
    const bool asPlanned = recorder->Journal.size() == 2 && recorder->Journal[0].kind == DialogKind::Beep
                           && recorder->Journal[1].text == "Niemand heeft gewonnen!!\rHet spel begint op nieuw!!"
                           && Form1->Button1->Enabled && Board == EmptyBoard;
    if (!asPlanned) {
        std::cerr << "move_bench: the drawn game did not go as planned\n";
        std::exit(1);
    }
    recorder->Journal.clear();
}

void MoveInDrawnGame(benchmark::State& state)
{
    CheckDrawnGame();
    for (auto _ : state) {
        PlayDrawnGame();
        recorder->Journal.clear();
    }
    state.counters["per_move_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * DrawnGame.size() / 1e6,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(MoveInDrawnGame)->Unit(benchmark::kMicrosecond);

// A refused entry: a beep and a message, the turn stays.
void RefusedMove(benchmark::State& state)
{
    for (auto _ : state) {
        Form1->Edit1->Text = "x";
        Form1->Button1->Click();
        recorder->Journal.clear();
    }
}
BENCHMARK(RefusedMove)->Unit(benchmark::kMicrosecond);

// The new-game button on a full board: 42 cells turn white, and the fanfare player is closed.
// Neither the board's bytes nor the cells' colours change what a press costs (every cell is
// written and recoloured whatever it held), so the board is only filled again, not repainted.
void NewGameOnFullBoard(benchmark::State& state)
{
    for (auto _ : state) {
        Board = DrawnBoard;
        Form1->Button3->Click();
    }
}
BENCHMARK(NewGameOnFullBoard)->Unit(benchmark::kMicrosecond);

// One cell changing colour on the hidden window: it only marks the cell for the next paint.
void CellColourChange(benchmark::State& state)
{
    TShape* cell = CellShape(6, 4);
    bool red = false;
    for (auto _ : state) {
        red = !red;
        cell->Brush.Color = red ? clRed : clWhite;
    }
    cell->Brush.Color = clWhite;
}
BENCHMARK(CellColourChange);

} // namespace

int main(int argc, char** argv)
{
    HiddenGame game(argc, argv);
    recorder = &game.Dialogs;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
