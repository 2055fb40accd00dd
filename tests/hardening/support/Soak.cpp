#include "Soak.h"

#include "AudioPlayer.h"
#include "Board.h"
#include "FindFour.h"
#include "GameWindow.h"
#include "QtBackend_p.h"

#include <QApplication>

#include <array>
#include <cstddef>
#include <optional>
#include <sstream>
#include <vector>

namespace {

// Entries a player might type that are no column: no number, above 7, below 1, no integer.
const std::array<const char*, 17> Wrong = {
    "", "drie", "3a", "3 ", "8", "99", "0", "-0", "-2", "2.5", "1e1", ".", "99999999999", "\t3", "<b>x</b>", "+-1", "\xef\xbc\x97",
};
// Entries that are a column written another way.
const std::array<const char*, 3> Unusual = {"+4", "  5", "07"};
// A game that fills the board without four in a line for either player, whoever starts: random
// play alone almost never gets there before someone has four.
const std::string DrawnGame = "746336637473574166457736351524215222121451";

int Pieces()
{
    int count = 0;
    for (int row = 1; row <= BoardRows; ++row)
        for (int column = 1; column <= BoardColumns; ++column)
            count += Board[CellIndex(row, column)] != Empty;
    return count;
}

TColor ColourOf(std::uint8_t cell)
{
    return cell == Player1 ? clRed : cell == Player2 ? clYellow : clWhite;
}

bool IsConversionError(const std::string& text)
{
    const std::string tail = "' is not a valid integer value.";
    return text.size() > tail.size() + 1 && text.front() == '\'' &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

enum class Outcome { Quiet, Refused, ColumnFull, ConversionError, Won, Drawn };

// What a move typed by `mover` may show, and nothing else: one of the mover's own refusals after
// a beep, the mover's column-full message without one, the conversion error's box, the mover's
// own winner's message, or the draw after a beep.
std::optional<Outcome> OutcomeOf(const std::vector<DialogRecord>& shown, int mover)
{
    using Records = std::vector<DialogRecord>;
    const DialogRecord beep{DialogKind::Beep, {}, {}};
    const auto message = [](const std::string& text) { return DialogRecord{DialogKind::Message, Caption(), text}; };
    if (shown.empty())
        return Outcome::Quiet;
    if (shown.size() == 1 && shown[0].kind == DialogKind::ErrorBox && shown[0].caption == Caption() &&
        IsConversionError(shown[0].text))
        return Outcome::ConversionError;
    if (shown == Records{message(mover == 1 ? "Rij vol" : "Rij voll")})
        return Outcome::ColumnFull;
    if (shown == Records{message(mover == 1 ? "Speler rood heeft gewonnen!!" : "speler geel heeft gewonnen!")})
        return Outcome::Won;
    if (shown == Records{beep, message("Niemand heeft gewonnen!!\rHet spel begint op nieuw!!")})
        return Outcome::Drawn;
    for (const char* refusal : {mover == 1 ? "Geef een getal in!" : "geef een getal in!",
                                "Geef een getal in die kleiner is dan 7", "Geef een getal in van 1 tot en met 7"})
        if (shown == Records{beep, message(refusal)})
            return Outcome::Refused;
    return std::nullopt;
}

std::string Describe(const std::vector<DialogRecord>& shown)
{
    std::string text;
    for (const DialogRecord& record : shown) {
        text += text.empty() ? "" : ", ";
        text += record.kind == DialogKind::Beep      ? std::string("a beep")
                : record.kind == DialogKind::ErrorBox ? "the error box '" + record.text + "'"
                                                      : "the message '" + record.text + "'";
    }
    return text;
}

}  // namespace

std::string SoakFigures::Summary() const
{
    std::ostringstream out;
    out << actions << " actions: " << pieces << " pieces, " << refusals << " refusals, " << conversionErrors
        << " conversion errors, " << idlePresses << " presses out of turn, " << wins << " wins, " << draws
        << " draws, " << newGames << " new games, music " << musicOn << " on / " << musicOff << " off";
    return out.str();
}

Soak::Soak(GameWindow& window, std::uint64_t seed)
    : window_(window), state_(seed * 2 + 1), music_(std::make_shared<AudioCapture>()),
      fanfare_(std::make_shared<AudioCapture>())
{
    window_.RouteSoundTo(music_, fanfare_);
}

Soak::~Soak() = default;

std::string Soak::Run(std::int64_t actions, const std::function<void(const SoakFigures&)>& progress)
{
    const std::string start = Check("start", {window_.PlayerToMove(), Pieces(), window_.Dialogs().Journal.size(), {}});
    if (!start.empty())
        return start;
    for (std::int64_t i = 0; i < actions; ++i) {
        const std::string broken = Step();
        ++figures_.actions;
        if (!broken.empty())
            return "after action " + std::to_string(figures_.actions) + ": " + broken;
        if (progress && figures_.actions % 10000 == 0)
            progress(figures_);
        // The journal only needs the records of the last action.
        if (window_.Dialogs().Journal.size() > 1000)
            window_.Dialogs().Journal.clear();
    }
    return {};
}

std::string Soak::Step()
{
    // xorshift64*: fast, and the same seed gives the same game.
    auto random = [this](std::uint64_t below) {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<int>(((state_ * 2685821657736338717ull) >> 33) % below);
    };

    TForm1& form = window_.Form();
    const int turn = window_.PlayerToMove();
    const int pieces = Pieces();
    Before before{turn, pieces, window_.Dialogs().Journal.size(), {}};
    auto move = [&](const std::string& text) {
        before.typed = text;
        before.typedMove = true;
        window_.Move(text);
    };
    // A player who sees a four usually starts a new game soon.
    const bool fourStands = FindFour(1) || FindFour(2);

    if (drawStep_ < 0 && pieces == 0 && random(50) == 0)
        drawStep_ = 0;
    const bool drawing = drawStep_ >= 0;

    std::string action;
    const int roll = random(1000);
    if (drawing && (roll < 30 || roll >= 180)) {
        const std::string text(1, DrawnGame[static_cast<std::size_t>(drawStep_)]);
        action = "player " + std::to_string(turn) + " enters '" + text + "' towards a draw";
        move(text);
    } else if (roll < 30 || (fourStands && random(4) == 0)) {
        action = "new game";
        ++figures_.newGames;
        window_.Press(form.Button3);
    } else if (roll < 35) {
        action = "music on";
        ++figures_.musicOn;
        window_.Press(form.Button4);
    } else if (roll < 40) {
        action = "music off";
        ++figures_.musicOff;
        window_.Press(form.Button5);
    } else if (roll < 80) {
        action = "press of player " + std::to_string(3 - turn) + " out of turn";
        ++figures_.idlePresses;
        window_.Type(3 - turn, "4");
        window_.PressPlayer(3 - turn);
    } else if (roll < 180) {
        const char* text = Wrong[static_cast<std::size_t>(random(Wrong.size()))];
        action = "player " + std::to_string(turn) + " enters '" + text + "'";
        move(text);
    } else if (roll < 200) {
        const char* text = Unusual[static_cast<std::size_t>(random(Unusual.size()))];
        action = "player " + std::to_string(turn) + " enters '" + text + "'";
        move(text);
    } else {
        const std::string text = std::to_string(1 + random(7));
        action = "player " + std::to_string(turn) + " enters '" + text + "'";
        move(text);
    }
    GameWindow::Settle();
    if (drawing && Pieces() != pieces && ++drawStep_ == static_cast<int>(DrawnGame.size()))
        drawStep_ = -1;
    return Check(action, before);
}

std::string Soak::Check(const std::string& action, const Before& before)
{
    const int turnBefore = before.turn;
    const int piecesBefore = before.pieces;
    const std::size_t journalBefore = before.journal;
    TForm1& form = window_.Form();
    const auto broken = [&action](const std::string& what) { return action + ": " + what; };

    // The board: floor laid, cells empty or a player's, no piece hanging over an empty cell, and
    // the players' counts at most one apart.
    int ones = 0, twos = 0;
    for (int column = 1; column <= BoardColumns; ++column) {
        if (Board[CellIndex(FloorRow, column)] != Floor)
            return broken("the floor of column " + std::to_string(column) + " is gone");
        bool piece = false;
        for (int row = 1; row <= BoardRows; ++row) {
            const std::uint8_t cell = Board[CellIndex(row, column)];
            if (cell > Player2)
                return broken("cell " + std::to_string(row) + "," + std::to_string(column) + " holds " +
                              std::to_string(cell));
            if (piece && cell == Empty)
                return broken("a piece hangs over row " + std::to_string(row) + " of column " +
                              std::to_string(column));
            piece = piece || cell != Empty;
            ones += cell == Player1;
            twos += cell == Player2;
            if (form.CellShapeFields()[static_cast<std::size_t>((column - 1) * 6 + row - 1)]->Brush.Color !=
                ColourOf(cell))
                return broken("the shape of cell " + std::to_string(row) + "," + std::to_string(column) +
                              " does not show its piece");
        }
    }
    if (ones - twos > 1 || twos - ones > 1)
        return broken(std::to_string(ones) + " red and " + std::to_string(twos) + " yellow pieces");

    // The turn: exactly one pair enabled, in the controls and in their widgets alike.
    const int turn = window_.PlayerToMove();
    if (turn == 0)
        return broken("not exactly one pair of entry box and button is enabled");
    for (TControl* control : {static_cast<TControl*>(form.Button1), static_cast<TControl*>(form.Edit1),
                              static_cast<TControl*>(form.Button2), static_cast<TControl*>(form.Edit2)})
        if (qtbackend::WidgetOf(control->Peer())->isEnabled() != control->Enabled)
            return broken(control->Name + "'s widget disagrees with its Enabled");
    if (QApplication::activeModalWidget() != nullptr)
        return broken("a dialog is left open");

    // What the action showed, and whether the turn passed accordingly: exactly when a piece was
    // placed (the count grew by one, or the board filled and was emptied for a new game). Only a
    // move shows anything, and only what that player's move may show.
    const auto& journal = window_.Dialogs().Journal;
    const std::vector<DialogRecord> shown(journal.begin() + static_cast<std::ptrdiff_t>(journalBefore), journal.end());
    if (!before.typedMove && !shown.empty())
        return broken("it showed " + Describe(shown));
    const std::optional<Outcome> outcome = OutcomeOf(shown, turnBefore);
    if (!outcome)
        return broken("player " + std::to_string(turnBefore) + "'s move showed " + Describe(shown));
    const bool drawn = outcome == Outcome::Drawn;
    const bool won = outcome == Outcome::Won;
    // A full column or a conversion error leaves the entry as typed.
    const bool textKept = outcome == Outcome::ColumnFull || outcome == Outcome::ConversionError;
    figures_.refusals += outcome == Outcome::Refused || outcome == Outcome::ColumnFull;
    figures_.conversionErrors += outcome == Outcome::ConversionError;
    figures_.wins += won;
    figures_.draws += drawn;
    const int pieces = ones + twos;
    const bool placed = pieces == piecesBefore + 1 || (drawn && pieces == 0);
    figures_.pieces += placed;
    if (placed != (turn != turnBefore))
        return broken(placed ? "a piece was placed but the turn stayed" : "the turn passed without a piece");
    if (won && !placed)
        return broken("a win without a placed piece");
    if (before.typedMove) {
        const TEdit* edit = turnBefore == 1 ? form.Edit1 : form.Edit2;
        const std::string expected = textKept ? before.typed : std::string();
        if (edit->Text.Get() != expected)
            return broken("the entry box holds '" + edit->Text.Get() + "', not '" + expected + "'");
    }
    if (!placed && pieces != piecesBefore && pieces != 0)
        return broken("the board changed from " + std::to_string(piecesBefore) + " to " + std::to_string(pieces) +
                      " pieces");
    return {};
}
