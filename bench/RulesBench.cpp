// The rules on their own: the four-in-a-line test, the landing scan and the full-board test, on
// boards from the first move to the last.

#include "Board.h"
#include "Boards.h"
#include "FindFour.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

struct NamedBoard {
    const char* name;
    TBoard board;
};

// FindFour stops at the first four it meets and scans every line when there is none. The four in
// the first column lies on the first line it scans, the falling diagonal from row 3, column 1 on
// the last line it reaches that no earlier line holds.
const std::array<NamedBoard, 5> Boards = {{
    {"empty", EmptyBoard},
    {"four_first_column", BoardFrom({".......", ".......", "R......", "R......", "RY.....", "RYY...."})},
    {"middle_game", BoardFrom({".......", ".......", "...R...", "..YY...", "..RRY..", ".YRYRR."})},
    {"four_last_line", BoardFrom({".......", ".......", "R......", "YR.....", "YYR....", "RYYR..."})},
    {"full_no_four", DrawnBoard},
}};

void FindFourOn(benchmark::State& state)
{
    const NamedBoard& named = Boards[static_cast<std::size_t>(state.range(0))];
    Board = named.board;
    state.SetLabel(named.name);
    for (auto _ : state) {
        std::uint8_t player = 1;
        benchmark::DoNotOptimize(player);
        benchmark::DoNotOptimize(FindFour(player));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FindFourOn)->DenseRange(0, static_cast<int>(Boards.size()) - 1);

// A column with 0, 3 and 6 pieces in it: a longer scan the emptier it is.
void LandingRowIn(benchmark::State& state)
{
    const int pieces = static_cast<int>(state.range(0));
    Board = Boards[0].board;
    for (int row = BoardRows; row > BoardRows - pieces; --row)
        Board[CellIndex(row, 4)] = Player1;
    state.SetLabel(std::to_string(pieces) + " pieces in the column");
    for (auto _ : state) {
        int column = 4;
        benchmark::DoNotOptimize(column);
        benchmark::DoNotOptimize(LandingRow(column));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(LandingRowIn)->Arg(0)->Arg(3)->Arg(6);

void BoardFullOn(benchmark::State& state)
{
    const NamedBoard& named = Boards[static_cast<std::size_t>(state.range(0))];
    TBoard board = named.board;
    state.SetLabel(named.name);
    for (auto _ : state) {
        benchmark::DoNotOptimize(board);
        benchmark::DoNotOptimize(BoardFull(board));
    }
}
BENCHMARK(BoardFullOn)->Arg(0)->Arg(2)->Arg(4);

} // namespace

BENCHMARK_MAIN();
