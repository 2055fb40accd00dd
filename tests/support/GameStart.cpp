/*
 * Creates and destroys the real game window, zeroing Board and CellShapes on both sides, and
 * formats recorded dialogs for test output.
 */
#include "GameStart.h"

#include "Board.h"
#include "Forms.h"
#include "Unit1.h"

#include <stdexcept>

void CreateGameWindow()
{
    if (Form1 != nullptr)
        throw std::logic_error("a game window is left from before");
    Board.fill(0);
    CellShapes = {};
    Application->CreateForm(Form1);
}

void DestroyGameWindow()
{
    // Form1 is nulled afterwards, or the next CreateGameWindow would throw.
    Application->DestroyForms();
    Form1 = nullptr;
    Board.fill(0);
    CellShapes = {};
}

void PrintTo(const DialogRecord& record, std::ostream* out)
{
    switch (record.kind) {
    case DialogKind::Beep: *out << "beep"; return;
    case DialogKind::Message: *out << "message"; break;
    case DialogKind::ErrorBox: *out << "error box"; break;
    }
    *out << " [" << record.caption << "] \"" << record.text << "\"";
}
