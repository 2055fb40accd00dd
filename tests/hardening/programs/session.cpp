// A short scripted session through the program's own start-up and message loop, for memory
// checkers: start, refusals, a conversion error, moves, a win with its fanfare, a new game, music
// on and off, and quit by closing the window. Exits 1 when the session did not go as written.

#include "AudioPlayer.h"
#include "Board.h"
#include "QtBackend_p.h"
#include "support/GameWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

void Press(TButton* button)
{
    qobject_cast<QPushButton*>(qtbackend::WidgetOf(button->Peer()))->click();
}

void Move(int player, const char* text)
{
    (player == 1 ? Form1->Edit1 : Form1->Edit2)->Text = text;
    Press(player == 1 ? Form1->Button1 : Form1->Button2);
}

// Lets the sound play, with the event loop turning, until some of it came out (a memory checker
// slows everything down, so the wait is long).
bool Heard(const AudioCapture& capture)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (capture.LoudFrames() < 4410 && std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return capture.LoudFrames() >= 4410;
}

}  // namespace

int main()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ScratchFolder folder;
    folder.CopyAssets();
    DialogRecorder dialogs;
    auto music = std::make_shared<AudioCapture>();
    auto fanfare = std::make_shared<AudioCapture>();
    bool played = false;

    // A memory checker slows everything down many times; the player waits at most 5 s for a file
    // to be ready. One open of each sound beforehand loads what every later open shares, so the
    // game's own opens stay within that bound.
    WarmUpAudio();
    for (const char* name : {"champion.mid", "vrolijk.mp3"}) {
        AudioPlayer warm;
        warm.RouteToCapture(std::make_shared<AudioCapture>());
        for (int attempt = 0; attempt < 3 && !warm.IsOpen(); ++attempt)
            (void)warm.Open(name);  // a failed try is tried again; the session reports what stays
    }

    Application->Initialize();
    Application->CreateForm(Form1);
    QTimer::singleShot(0, [&] {
        qtbackend::AudioOf(Form1->MediaPlayer1->Device()).RouteToCapture(music);
        qtbackend::AudioOf(Form1->MediaPlayer2->Device()).RouteToCapture(fanfare);
        Move(1, "drie");
        Move(1, "2.5");
        Move(1, "9");
        for (const char* column : {"1", "2", "1", "2", "1", "2", "1"})
            Move(Form1->Button1->Enabled ? 1 : 2, column);
        played = Heard(*fanfare);
        Press(Form1->Button3);
        Press(Form1->Button4);
        played = Heard(*music) && played;
        Press(Form1->Button5);
        Move(2, "4");
        qtbackend::WindowOf(Form1->Window())->close();
    });
    Application->Run();

    const std::vector<DialogRecord> expected = {
        {DialogKind::Beep, "", ""},
        {DialogKind::Message, Caption(), "Geef een getal in!"},
        {DialogKind::ErrorBox, Caption(), "'2.5' is not a valid integer value."},
        {DialogKind::Beep, "", ""},
        {DialogKind::Message, Caption(), "Geef een getal in die kleiner is dan 7"},
        {DialogKind::Message, Caption(), "Speler rood heeft gewonnen!!"},
    };
    const bool asWritten = dialogs.Journal == expected && Board[CellIndex(6, 4)] == 2;
    if (!(dialogs.Journal == expected))
        for (const DialogRecord& record : dialogs.Journal)
            std::printf("  shown: %d '%s'\n", static_cast<int>(record.kind), record.text.c_str());
    std::printf("session: %zu dialogs, %s, sound %s\n", dialogs.Journal.size(),
                asWritten ? "as written" : "NOT as written", played ? "heard" : "NOT heard");
    return asWritten && played ? 0 : 1;
}
