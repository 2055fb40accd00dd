#pragma once

// The game's window as the benchmarks drive it: created on the offscreen platform and never
// shown, so nothing is ever painted, with the dialogs recorded instead of shown. Run from a
// folder that holds the game's files.

#include "Dialogs.h"
#include "Forms.h"
#include "GameStart.h"
#include "Unit1.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>

class HiddenGame {
public:
    // The toolkit is ours, as in the tests, so that it ends with main and not among the
    // program's static objects.
    HiddenGame(int& argc, char** argv) : toolkit_(Offscreen(argc), argv)
    {
        Application->Initialize();
        CreateGameWindow();
        if (!Dialogs.Journal.empty()) {
            std::cerr << "the game did not start cleanly (is File1.txt in the current folder?): "
                      << Dialogs.Journal.front().text << '\n';
            std::exit(1);
        }
    }
    ~HiddenGame() { DestroyGameWindow(); }
    HiddenGame(const HiddenGame&) = delete;
    HiddenGame& operator=(const HiddenGame&) = delete;

    DialogRecorder Dialogs;  // made before the form, so even its start-up is recorded

private:
    static int& Offscreen(int& argc)
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return argc;
    }
    QApplication toolkit_;
};
