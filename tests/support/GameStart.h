#pragma once

// The game's window made and let go as the program does it, for the tests and the benchmarks that
// drive the real window.

#include "Dialogs.h"

#include <ostream>

// As the program's main block: Application->CreateForm(Form1), from a board and a cell table as
// they are when the program starts. Run in a folder that holds the files the window reads.
void CreateGameWindow();
// Application->DestroyForms(), so the players close, and the module state back to program start.
void DestroyGameWindow();

// How tests print a recorded dialog.
void PrintTo(const DialogRecord& record, std::ostream* out);
