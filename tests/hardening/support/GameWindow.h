#pragma once

// The real game window for tests that drive it as a player would: made in a scratch folder of
// its own (the window reads File1.txt and the sounds from the current directory), its dialogs
// recorded instead of shown, its buttons pressed through their widgets.

#include "Dialogs.h"
#include "GameStart.h"
#include "Scratch.h"
#include "Unit1.h"

#include <memory>
#include <string>

class AudioCapture;

// A whole WAV file: `seconds` of a loud 440 Hz tone, 16-bit mono.
std::string ToneWav(double seconds);

class GameWindow {
public:
    // Makes Form1 from its layout in the current directory, as start-up does, its dialogs
    // recorded from the first.
    GameWindow();
    ~GameWindow();  // destroys the window, so its players close
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    TForm1& Form() const { return *Form1; }
    DialogRecorder& Dialogs() { return recorder_; }

    // Both media players send their sound here instead of to a device.
    void RouteSoundTo(std::shared_ptr<AudioCapture> music, std::shared_ptr<AudioCapture> fanfare);

    // Types into the player's entry box, as far as a player can: a disabled box takes no text.
    void Type(int player, const std::string& text);
    // Presses a button through its widget: a disabled button does nothing.
    void Press(TButton* button);
    void PressPlayer(int player);
    // Types and presses for the player who has the turn.
    void Move(const std::string& text);
    int PlayerToMove() const;  // 1 or 2, or 0 when the turn is not held by exactly one pair

    // Shows the window, as the program does once the form is made.
    void Show();
    // What the memo's widget shows.
    std::string MemoText() const;
    // Lets the event loop turn, so posted work such as filling the memo is done.
    static void Settle();

private:
    DialogRecorder recorder_;
};

// The caption every box has: the application's title.
std::string Caption();
