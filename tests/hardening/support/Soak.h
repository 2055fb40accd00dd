#pragma once

// Random play on the real window: entries valid and invalid for both players, presses of the
// disabled player's button, new games, music on and off, each followed by a turn of the event
// loop and a check of everything that must hold between events.

#include <cstdint>
#include <functional>
#include <cstddef>
#include <memory>
#include <string>

class AudioCapture;
class GameWindow;

struct SoakFigures {
    std::int64_t actions = 0;
    std::int64_t pieces = 0;          // pieces placed
    std::int64_t refusals = 0;        // no number, above 7, below 1, column full
    std::int64_t conversionErrors = 0;
    std::int64_t idlePresses = 0;     // presses of the disabled player's button
    std::int64_t wins = 0;
    std::int64_t draws = 0;
    std::int64_t newGames = 0;        // presses of "Spel opnieuw"
    std::int64_t musicOn = 0;
    std::int64_t musicOff = 0;
    std::string Summary() const;
};

class Soak {
public:
    Soak(GameWindow& window, std::uint64_t seed);
    ~Soak();

    // Runs `actions` random actions; after each, checks the window. Returns the first broken
    // rule (with the action that broke it), or the empty text when all held.
    std::string Run(std::int64_t actions, const std::function<void(const SoakFigures&)>& progress = {});
    const SoakFigures& Figures() const { return figures_; }
    const AudioCapture& Music() const { return *music_; }
    const AudioCapture& Fanfare() const { return *fanfare_; }

private:
    std::string Step();
    // How things stood before an action, and what the action typed.
    struct Before {
        int turn;
        int pieces;
        std::size_t journal;
        std::string typed;      // into the entry box of the player to move
        bool typedMove = false; // the action typed and pressed for the player to move
    };
    std::string Check(const std::string& action, const Before& before);

    GameWindow& window_;
    std::uint64_t state_;
    SoakFigures figures_;
    std::shared_ptr<AudioCapture> music_;
    std::shared_ptr<AudioCapture> fanfare_;
    int drawStep_ = -1;  // the next move of a drawn game being played, or -1
};
