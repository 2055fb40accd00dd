/*
 * Builds a test tone and drives the game's form by way of the global Form1, which the constructor
 * sets up and the destructor takes down. A move finds whose turn it is from the enabled controls,
 * fills that player's entry box, then clicks the matching button. Work posted to the event loop
 * waits until Settle is called.
 */
#include "GameWindow.h"

#include "AudioPlayer.h"
#include "QtBackend_p.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>
#include <numbers>

std::string ToneWav(double seconds)
{
    constexpr std::uint32_t rate = 44100;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::string wav;
    // Appends the low bytes of a value, lowest first, as WAV expects: put(44100, 4) gives 44 ac 00
    // 00.
    auto put = [&wav](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    wav += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36, so one second
    // gives 36 + 88200 = 88236.
    put(36 + frames * 2, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2);         // plain PCM
    put(1, 2);         // mono
    put(rate, 4);
    put(rate * 2, 4);  // bytes a second
    put(2, 2);         // bytes a frame
    put(16, 2);        // bits a sample
    wav += "data";
    put(frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double value = 16000 * std::sin(2 * std::numbers::pi * 440 * i / rate);
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)), 2);
    }
    return wav;
}

std::string Caption()
{
    return Application->Title();
}

GameWindow::GameWindow()
{
    CreateGameWindow();
}

GameWindow::~GameWindow()
{
    // recorder_ outlives this body, so it is still there while the form closes and posted events
    // run.
    DestroyGameWindow();
    Settle();
}

void GameWindow::Show()
{
    Form1->Show();
}

void GameWindow::RouteSoundTo(std::shared_ptr<AudioCapture> music, std::shared_ptr<AudioCapture> fanfare)
{
    qtbackend::AudioOf(Form1->MediaPlayer1->Device()).RouteToCapture(std::move(music));
    qtbackend::AudioOf(Form1->MediaPlayer2->Device()).RouteToCapture(std::move(fanfare));
}

void GameWindow::Type(int player, const std::string& text)
{
    // Any number but 1 means player 2, as in PressPlayer.
    TEdit* edit = player == 1 ? Form1->Edit1 : Form1->Edit2;
    if (qtbackend::WidgetOf(edit->Peer())->isEnabled())
        edit->Text = text;
}

void GameWindow::Press(TButton* button)
{
    qobject_cast<QPushButton*>(qtbackend::WidgetOf(button->Peer()))->click();
}

void GameWindow::PressPlayer(int player)
{
    Press(player == 1 ? Form1->Button1 : Form1->Button2);
}

void GameWindow::Move(const std::string& text)
{
    const int player = PlayerToMove();
    Type(player, text);
    PressPlayer(player);
}

int GameWindow::PlayerToMove() const
{
    const bool one = Form1->Button1->Enabled && Form1->Edit1->Enabled;
    const bool two = Form1->Button2->Enabled && Form1->Edit2->Enabled;
    // Both pairs enabled or neither; a half-enabled pair counts as disabled.
    if (one == two)
        return 0;
    return one ? 1 : 2;
}

std::string GameWindow::MemoText() const
{
    const auto* memo = qobject_cast<QPlainTextEdit*>(qtbackend::WidgetOf(Form1->Memo1->Peer()));
    return memo ? qtbackend::FromQString(memo->toPlainText()) : std::string();
}

void GameWindow::Settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}
