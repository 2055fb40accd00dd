// The game's three files replaced by what a player's disk might hold instead: each gives the
// error box with a clear text, or plays where the system can play it, without hanging, and the
// game goes on afterwards.

#include "AudioPlayer.h"
#include "Board.h"
#include "support/GameWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

namespace {

// The sanitizers make every allocation several times dearer; a bound for hangs grows with them.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowdown = 10;
#else
constexpr int kSlowdown = 1;
#endif
// A generous bound for "does not hang"; no speed target. Reading 50 MB under the sanitizers on a
// busy two-core machine has taken 23 s, so the bound leaves room for a loaded test run.
constexpr auto kNoHang = 5s * kSlowdown;
// The memo takes all the file's lines in one go as the window shows; for 50 MB that is half a
// million lines, which the text widget lays out in a few seconds.
constexpr auto kMemoNoHang = 60s * kSlowdown;
// How long a player that opened is given to make sound.
constexpr auto kPatience = 5s * kSlowdown;

enum class Kind { Missing, Folder, Bytes };

struct Hostile {
    const char* name;
    const char* file;  // File1.txt, vrolijk.mp3 or champion.mid
    Kind kind;
    std::function<std::string()> bytes;
    // The error box's text, "%s" standing for the file's full path; empty when none is shown.
    std::string error;
    // File1.txt: the memo's lines, and the text its widget shows.
    std::function<Lines()> lines;
    std::function<std::string()> shown;
};

std::ostream& operator<<(std::ostream& out, const Hostile& hostile)
{
    return out << hostile.name;
}

std::string Join(const Lines& lines, const std::string& separator)
{
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined += separator;
        joined += lines[i];
    }
    return joined;
}

// 50 MB of numbered lines of text, CR LF after each.
Lines BigLines()
{
    Lines lines;
    std::size_t bytes = 0;
    for (int n = 1; bytes < 50'000'000; ++n) {
        std::string line = "Regel " + std::to_string(n) + ": vier op een lijn wint, een volle kolom is vol.";
        line.resize(98, '.');
        bytes += line.size() + 2;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string LongLine()
{
    std::string line;
    line.reserve(1'000'000);
    while (line.size() < 1'000'000)
        line += "abcdefghij";
    return line;
}

std::string AssetBytes(const char* name)
{
    std::ifstream in(AssetsFolder() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bytes of a literal, NULs included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N])
{
    return std::string(literal, N - 1);
}

const std::string kNotFound = "File not found.";
const std::string kDenied = "File access denied.";
// The sound system's own texts.
const std::string kNoSuchFile = "Resource not found.";
const std::string kNoType = "Could not determine type of stream.";
const std::string kNoData = "Stream contains no data.";
const std::string kDirectory = "\"%s\" is a directory.";
const std::string kBadStream = "Internal data stream error.";

const Hostile kHostile[] = {
    {"TextMissing", "File1.txt", Kind::Missing, {}, kNotFound, [] { return Lines{}; }, [] { return ""; }},
    {"TextFolder", "File1.txt", Kind::Folder, {}, kDenied, [] { return Lines{}; }, [] { return ""; }},
    {"TextEmpty", "File1.txt", Kind::Bytes, [] { return ""; }, "", [] { return Lines{}; }, [] { return ""; }},
    {"Text50MB", "File1.txt", Kind::Bytes, [] { return Join(BigLines(), "\r\n") + "\r\n"; }, "", BigLines,
     [] { return Join(BigLines(), "\n"); }},
    {"TextMillionCharacterLine", "File1.txt", Kind::Bytes, LongLine, "", [] { return Lines{LongLine()}; },
     LongLine},
    {"TextBinaryWithNuls", "File1.txt", Kind::Bytes,
     [] { return Bytes("PK\x03\x04\x00\x00\n\x00\x7f" "ELF\n\x01"); }, "",
     [] { return Lines{Bytes("PK\x03\x04\x00\x00"), Bytes("\x00\x7f" "ELF"), "\x01"}; },
     [] { return Bytes("PK\x03\x04\x00\x00\n\x00\x7f" "ELF\n\x01"); }},
    {"TextInvalidUtf8", "File1.txt", Kind::Bytes, [] { return Bytes("caf\xe9 au lait\n\xc3\xa9t\xc3\xa9\n\xed\xa1\x80"); },
     "", [] { return Lines{"caf\xe9 au lait", "\xc3\xa9t\xc3\xa9", "\xed\xa1\x80"}; },
     // A file that is no UTF-8 is read as Windows-1252, every line of it.
     [] { return Bytes("caf\xc3\xa9 au lait\n\xc3\x83\xc2\xa9t\xc3\x83\xc2\xa9\n\xc3\xad\xc2\xa1\xe2\x82\xac"); }},
    // One line, one row: the carriage returns show as boxes.
    {"TextCarriageReturnsOnly", "File1.txt", Kind::Bytes, [] { return Bytes("een\rtwee\rdrie\r"); }, "",
     [] { return Lines{"een\rtwee\rdrie\r"}; },
     [] { return Bytes("een\xe2\x96\xaftwee\xe2\x96\xaf" "drie\xe2\x96\xaf"); }},
    {"TextMarkup", "File1.txt", Kind::Bytes, [] { return Bytes("<b>x</b>\n<img src=x>\n&amp; &lt;\n"); }, "",
     [] { return Lines{"<b>x</b>", "<img src=x>", "&amp; &lt;"}; },
     [] { return Bytes("<b>x</b>\n<img src=x>\n&amp; &lt;"); }},

    {"MusicMissing", "vrolijk.mp3", Kind::Missing, {}, kNoSuchFile, {}, {}},
    {"MusicEmpty", "vrolijk.mp3", Kind::Bytes, [] { return ""; }, kNoData, {}, {}},
    {"MusicTruncated", "vrolijk.mp3", Kind::Bytes, [] { return AssetBytes("vrolijk.mp3").substr(0, 100'000); }, "",
     {}, {}},
    {"MusicText", "vrolijk.mp3", Kind::Bytes, [] { return Bytes("Dit is geen muziek.\n"); }, kNoType, {}, {}},
    {"MusicFolder", "vrolijk.mp3", Kind::Folder, {}, kDirectory, {}, {}},

    {"FanfareMissing", "champion.mid", Kind::Missing, {}, kNoSuchFile, {}, {}},
    {"FanfareEmpty", "champion.mid", Kind::Bytes, [] { return ""; }, kNoData, {}, {}},
    // The tune's track claims more bytes than are left.
    {"FanfareTruncated", "champion.mid", Kind::Bytes, [] { return AssetBytes("champion.mid").substr(0, 300); },
     kBadStream, {}, {}},
    {"FanfareText", "champion.mid", Kind::Bytes, [] { return Bytes("Dit is geen muziek.\n"); }, kNoType, {}, {}},
    {"FanfareFolder", "champion.mid", Kind::Folder, {}, kDirectory, {}, {}},
    {"FanfareWav", "champion.mid", Kind::Bytes, [] { return ToneWav(1.0); }, "", {}, {}},
};

void Place(const ScratchFolder& folder, const Hostile& hostile)
{
    const fs::path path = folder.Path() / hostile.file;
    fs::remove_all(path);
    if (hostile.kind == Kind::Folder)
        fs::create_directory(path);
    else if (hostile.kind == Kind::Bytes)
        folder.Write(hostile.file, hostile.bytes());
}

std::vector<DialogRecord> ErrorBoxOf(const std::string& error, const fs::path& file)
{
    if (error.empty())
        return {};
    std::string text = error;
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, file.string());
    return {{DialogKind::ErrorBox, Caption(), text}};
}

class HostileFiles : public ::testing::TestWithParam<Hostile> {
protected:
    using Clock = std::chrono::steady_clock;

    // A move of the player to move in column 4, and what must follow: a piece at the foot of the
    // column (or on the one already there), the turn passed, nothing shown.
    static void ExpectAMoveWorks(GameWindow& window)
    {
        const int player = window.PlayerToMove();
        ASSERT_NE(player, 0);
        const int row = LandingRow(4);
        ASSERT_NE(row, 0);
        const std::size_t shown = window.Dialogs().Journal.size();
        window.Move("4");
        GameWindow::Settle();
        EXPECT_EQ(Board[CellIndex(row, 4)], player);
        EXPECT_EQ(CellShape(row, 4)->Brush.Color.Get(), player == 1 ? clRed : clYellow);
        EXPECT_EQ(window.PlayerToMove(), 3 - player);
        EXPECT_EQ(window.Dialogs().Journal.size(), shown);
    }
};

TEST_P(HostileFiles, GiveAClearErrorOrPlayAndTheGameGoesOn)
{
    const Hostile& hostile = GetParam();
    ScratchFolder folder;
    folder.CopyAssets();
    const bool text = std::string(hostile.file) == "File1.txt";
    if (text)
        Place(folder, hostile);

    const fs::path file = folder.Path() / hostile.file;

    auto started = Clock::now();
    GameWindow window;
    if (text) {
        // Start-up has read the file, or shown why it could not.
        EXPECT_LT(Clock::now() - started, kNoHang);
        started = Clock::now();
        window.Show();
        GameWindow::Settle();
        EXPECT_LT(Clock::now() - started, kMemoNoHang);
        EXPECT_EQ(window.Dialogs().Journal, ErrorBoxOf(hostile.error, file));
        const Lines expected = hostile.lines();
        EXPECT_EQ(window.Form().Memo1->Lines.Lines().size(), expected.size());
        EXPECT_TRUE(window.Form().Memo1->Lines.Lines() == expected) << "the memo's lines differ";
        const std::string shown = window.MemoText();
        const std::string expectedShown = hostile.shown();
        if (expectedShown.size() < 1000) {
            EXPECT_EQ(shown, expectedShown);
        } else {
            EXPECT_EQ(shown.size(), expectedShown.size());
            EXPECT_TRUE(shown == expectedShown) << "the memo shows other text";
        }
        ExpectAMoveWorks(window);
        return;
    }

    GameWindow::Settle();
    ASSERT_TRUE(window.Dialogs().Journal.empty());
    auto music = std::make_shared<AudioCapture>();
    auto fanfare = std::make_shared<AudioCapture>();
    window.RouteSoundTo(music, fanfare);
    Place(folder, hostile);
    const bool plays = hostile.error.empty();

    if (std::string(hostile.file) == "vrolijk.mp3") {
        started = Clock::now();
        window.Press(window.Form().Button4);
        EXPECT_LT(Clock::now() - started, kNoHang);
        EXPECT_EQ(window.Dialogs().Journal, ErrorBoxOf(hostile.error, file));
        EXPECT_EQ(window.Form().MediaPlayer1->IsOpen(), plays);
        if (plays) {
            EXPECT_TRUE(music->WaitForLoudFrames(4410, kPatience)) << "no sound came out";
        }
        ExpectAMoveWorks(window);
        window.Press(window.Form().Button5);
        EXPECT_FALSE(window.Form().MediaPlayer1->IsOpen());
        return;
    }

    // Four red pieces down column 1, yellow beside them in column 2; the last one wins.
    for (const char* column : {"1", "2", "1", "2", "1", "2"})
        window.Move(column);
    ASSERT_TRUE(window.Dialogs().Journal.empty());
    started = Clock::now();
    window.Move("1");
    EXPECT_LT(Clock::now() - started, kNoHang);
    EXPECT_EQ(Board[CellIndex(3, 1)], 1);
    EXPECT_EQ(CellShape(3, 1)->Brush.Color.Get(), clRed);
    if (plays) {
        const std::vector<DialogRecord> won = {{DialogKind::Message, Caption(), "Speler rood heeft gewonnen!!"}};
        EXPECT_EQ(window.Dialogs().Journal, won);
        EXPECT_TRUE(fanfare->WaitForLoudFrames(4410, kPatience)) << "no sound came out";
        EXPECT_EQ(window.PlayerToMove(), 2);
        ExpectAMoveWorks(window);
        return;
    }
    // The winner's message gives way to the error; the mover keeps the turn and the text.
    EXPECT_EQ(window.Dialogs().Journal, ErrorBoxOf(hostile.error, file));
    EXPECT_FALSE(window.Form().MediaPlayer2->IsOpen());
    EXPECT_EQ(window.PlayerToMove(), 1);
    EXPECT_EQ(window.Form().Edit1->Text.Get(), "1");
    window.Press(window.Form().Button3);
    EXPECT_EQ(Board[CellIndex(3, 1)], 0);
    ExpectAMoveWorks(window);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileFiles, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

}  // namespace
