#include "AudioPlayer.h"
#include "QtBackend_p.h"
#include "Scratch.h"

#include <QCoreApplication>

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A tenth of a second of sound at the rate the fixtures are made at.
constexpr std::int64_t kTenth = 4410;
// Long enough for a slow machine to get sound going, short enough to fail fast.
constexpr auto kPatience = 5s;
// How long a stopped player is watched for stray sound.
constexpr auto kQuiet = 300ms;

// Set before main, so before anything in this program starts GStreamer: its texts follow the
// user's language and the expected ones are English, and its leak tracer counts the elements
// still alive.
const bool kEnvironmentSet = [] {
    setenv("LANGUAGE", "en", 1);
    setenv("GST_TRACERS", "leaks(filters=GstElement)", 1);
    return true;
}();

// The sound system's elements still alive; nothing when the leak tracer is not running.
std::optional<unsigned> LiveElements()
{
    std::optional<unsigned> live;
    GList* tracers = gst_tracing_get_active_tracers();
    for (GList* tracer = tracers; tracer; tracer = tracer->next) {
        if (std::string(G_OBJECT_TYPE_NAME(tracer->data)) != "GstLeaksTracer")
            continue;
        GstStructure* info = nullptr;
        g_signal_emit_by_name(tracer->data, "get-live-objects", &info);
        if (info) {
            const GValue* list = gst_structure_get_value(info, "live-objects-list");
            live = gst_value_list_get_size(list);
            // The tracer hands the live objects over without a reference of its own, so letting
            // go of its answer would drop one of theirs: each gets one back first.
            for (unsigned i = 0; i < *live; ++i) {
                const GstStructure* entry = gst_value_get_structure(gst_value_list_get_value(list, i));
                const GValue* object = gst_structure_get_value(entry, "object");
                if (object && G_VALUE_HOLDS_OBJECT(object))
                    g_object_ref(g_value_get_object(object));
            }
            gst_structure_free(info);
        }
    }
    g_list_free_full(tracers, gst_object_unref);
    return live;
}

// Runs a pipeline in the sound system's element syntax until its end; makes the test's sound files.
void RunToEnd(const std::string& description)
{
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    const std::string problem = error ? error->message : "";
    if (error)
        g_error_free(error);
    ASSERT_TRUE(pipeline && problem.empty()) << description << ": " << problem;
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* message = gst_bus_timed_pop_filtered(
        bus, 20 * GST_SECOND, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool ended = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    if (message)
        gst_message_unref(message);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(bus);
    gst_object_unref(pipeline);
    ASSERT_TRUE(ended) << description;
}

// A one-second tune: four notes on a piano, a quarter second each, at the default tempo; a
// slower beat stretches it.
std::string TinyMidi(int microsecondsPerBeat = 500000)
{
    const std::string track = {
        '\x00', '\xFF', '\x51', '\x03', static_cast<char>((microsecondsPerBeat >> 16) & 0xFF),
        static_cast<char>((microsecondsPerBeat >> 8) & 0xFF), static_cast<char>(microsecondsPerBeat & 0xFF),
        '\x00', '\xC0', '\x00',                                                   // piano
        '\x00', '\x90', '\x3C', '\x64', '\x30', '\x80', '\x3C', '\x00',          // C
        '\x00', '\x90', '\x40', '\x64', '\x30', '\x80', '\x40', '\x00',          // E
        '\x00', '\x90', '\x43', '\x64', '\x30', '\x80', '\x43', '\x00',          // G
        '\x00', '\x90', '\x48', '\x64', '\x30', '\x80', '\x48', '\x00',          // C
        '\x00', '\xFF', '\x2F', '\x00',                                           // end of track
    };
    // Header: six bytes follow, format 0, one track, 96 ticks a beat.
    const std::string header("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14);
    const std::string trackLength = std::string(3, '\x00') + static_cast<char>(track.size());
    return header + "MTrk" + trackLength + track;
}

std::string Tone(int hundredths) // audiotestsrc makes a 440 Hz sine at 44100 frames a second
{
    return "audiotestsrc num-buffers=" + std::to_string(hundredths) + " samplesperbuffer=441 ! audioconvert ! ";
}

std::string Failed(const backend::Failure& failure)
{
    return failure ? *failure : "(no failure)";
}

int OpenDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

int DescriptorsOn(const fs::path& file)
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (fs::read_symlink(entry.path(), error) == file)
            ++count;
    }
    return count;
}

// The sound files every test uses, made afresh in a folder of their own, which is the current
// directory while the tests run, as the game's folder is for the game.
class AudioPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(kEnvironmentSet);
        WarmUpAudio();
        scratch_ = std::make_unique<ScratchFolder>();
        folder_ = scratch_->Path();
        const auto at = [](const char* name) { return "location=\"" + (folder_ / name).string() + "\""; };
        RunToEnd(Tone(1000) + "lamemp3enc ! filesink " + at("vrolijk.mp3"));
        RunToEnd(Tone(30) + "lamemp3enc ! filesink " + at("kort.mp3"));
        RunToEnd(Tone(100) + "wavenc ! filesink " + at("geluid.wav"));
        RunToEnd("videotestsrc num-buffers=1 ! pngenc ! filesink " + at("plaatje.mp3"));
        scratch_->Write("champion.mid", TinyMidi());
        scratch_->Write("tekst.mid", "Dit is geen muziek.\r\n");
        scratch_->Write("leeg.mp3", "");
        fs::create_directory(folder_ / "map.mid");
        fs::copy_file(folder_ / "vrolijk.mp3", folder_ / "vrolijk #1 100%.mp3");
    }

    static void TearDownTestSuite() { scratch_.reset(); }

    // A player whose sound goes to `capture`, opened on `file` and started.
    static std::unique_ptr<AudioPlayer> Playing(const std::string& file, const std::shared_ptr<AudioCapture>& capture)
    {
        auto player = std::make_unique<AudioPlayer>();
        player->RouteToCapture(capture);
        EXPECT_EQ(player->Open(file), std::nullopt);
        EXPECT_EQ(player->Play(), std::nullopt);
        return player;
    }

    static void ExpectSilence(const AudioCapture& capture)
    {
        const auto frames = capture.Frames();
        std::this_thread::sleep_for(kQuiet);
        EXPECT_EQ(capture.Frames(), frames);
    }

    static inline std::unique_ptr<ScratchFolder> scratch_;
    static inline fs::path folder_;
};

TEST_F(AudioPlayerTest, EachKindOfSoundFilePlaysFromItsBeginning)
{
    for (const char* file : {"vrolijk.mp3", "champion.mid", "geluid.wav", "vrolijk #1 100%.mp3"}) {
        SCOPED_TRACE(file);
        auto capture = std::make_shared<AudioCapture>();
        auto player = Playing(file, capture);
        EXPECT_TRUE(player->IsOpen());
        EXPECT_EQ(player->LastError(), 0);
        EXPECT_TRUE(capture->WaitForLoudFrames(2 * kTenth, kPatience));
        ASSERT_EQ(capture->Starts().size(), 1u);
        EXPECT_LT(capture->Starts()[0], 30ms);
    }
}

TEST_F(AudioPlayerTest, OpenAloneIsSilentUntilPlay)
{
    auto capture = std::make_shared<AudioCapture>();
    AudioPlayer player;
    player.RouteToCapture(capture);
    EXPECT_EQ(player.Open("vrolijk.mp3"), std::nullopt);
    EXPECT_TRUE(player.IsOpen());
    ExpectSilence(*capture);
    EXPECT_EQ(capture->Frames(), 0);
    EXPECT_EQ(player.Play(), std::nullopt);
    EXPECT_TRUE(capture->WaitForLoudFrames(kTenth, kPatience));
}

TEST_F(AudioPlayerTest, OpeningAgainStopsTheSoundAndRestartsItFromTheBeginning)
{
    for (const char* file : {"vrolijk.mp3", "champion.mid"}) {
        SCOPED_TRACE(file);
        auto capture = std::make_shared<AudioCapture>();
        auto player = Playing(file, capture);
        ASSERT_TRUE(capture->WaitForLoudFrames(5 * kTenth, kPatience));

        EXPECT_EQ(player->Open(file), std::nullopt);
        EXPECT_TRUE(player->IsOpen());
        ExpectSilence(*capture);  // the old sound stopped and the new one waits for Play
        const auto heard = capture->LoudFrames();
        EXPECT_EQ(player->Play(), std::nullopt);
        EXPECT_TRUE(capture->WaitForLoudFrames(heard + kTenth, kPatience));
        const auto starts = capture->Starts();
        ASSERT_EQ(starts.size(), 2u);
        EXPECT_LT(starts[1], 30ms);
    }
}

TEST_F(AudioPlayerTest, CloseStopsTheSoundAndASecondCloseDoesNothing)
{
    auto capture = std::make_shared<AudioCapture>();
    auto player = Playing("vrolijk.mp3", capture);
    ASSERT_TRUE(capture->WaitForLoudFrames(kTenth, kPatience));

    player->Close();
    EXPECT_FALSE(player->IsOpen());
    EXPECT_EQ(player->LastError(), 0);
    ExpectSilence(*capture);
    player->Close();
    EXPECT_FALSE(player->IsOpen());
    EXPECT_EQ(Failed(player->Play()), "Nothing is open.");
}

TEST_F(AudioPlayerTest, DestroyingAnOpenPlayerStopsItsSound)
{
    auto capture = std::make_shared<AudioCapture>();
    auto player = Playing("vrolijk.mp3", capture);
    ASSERT_TRUE(capture->WaitForLoudFrames(kTenth, kPatience));
    player.reset();
    ExpectSilence(*capture);
}

// Each bad file follows a sound that plays: the failed Open closes that one first.
TEST_F(AudioPlayerTest, AFailedOpenGivesTheSystemsTextAndLeavesThePlayerClosedAndSilent)
{
    struct Case {
        std::string file;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"ontbreekt.mp3", "Resource not found."},
        {"tekst.mid", "Could not determine type of stream."},
        {"leeg.mp3", "Stream contains no data."},
        {"map.mid", "\"" + (folder_ / "map.mid").string() + "\" is a directory."},
        {"plaatje.mp3", "The stream is of a different type than handled by this element."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto capture = std::make_shared<AudioCapture>();
        auto player = Playing("vrolijk.mp3", capture);
        ASSERT_TRUE(capture->WaitForLoudFrames(kTenth, kPatience));

        EXPECT_EQ(Failed(player->Open(c.file)), c.text);
        EXPECT_FALSE(player->IsOpen());
        EXPECT_NE(player->LastError(), 0);
        ExpectSilence(*capture);
        EXPECT_EQ(Failed(player->Play()), "Nothing is open.");
        player->Close();
        EXPECT_FALSE(player->IsOpen());
    }
}

TEST_F(AudioPlayerTest, ASoundThatEndsLeavesThePlayerOpenAndSilentAndCanBeStartedAgain)
{
    for (const char* file : {"kort.mp3", "champion.mid"}) {
        SCOPED_TRACE(file);
        auto capture = std::make_shared<AudioCapture>();
        auto player = Playing(file, capture);
        ASSERT_TRUE(capture->WaitForEnds(1, kPatience));
        EXPECT_GT(capture->LoudFrames(), 2 * kTenth);
        EXPECT_TRUE(player->IsOpen());
        ExpectSilence(*capture);  // it plays once and does not repeat
        EXPECT_EQ(capture->Ends(), 1);

        EXPECT_EQ(player->Open(file), std::nullopt);
        EXPECT_EQ(player->Play(), std::nullopt);
        ASSERT_TRUE(capture->WaitForEnds(2, kPatience));
        const auto starts = capture->Starts();
        ASSERT_EQ(starts.size(), 2u);
        EXPECT_LT(starts[1], 30ms);
    }
}

TEST_F(AudioPlayerTest, TwoPlayersSoundTogetherAndClosingOneLeavesTheOtherPlaying)
{
    auto music = std::make_shared<AudioCapture>();
    auto tune = std::make_shared<AudioCapture>();
    auto musicPlayer = Playing("vrolijk.mp3", music);
    auto tunePlayer = Playing("champion.mid", tune);
    ASSERT_TRUE(music->WaitForLoudFrames(kTenth, kPatience));
    ASSERT_TRUE(tune->WaitForLoudFrames(kTenth, kPatience));

    tunePlayer->Close();
    ExpectSilence(*tune);
    EXPECT_TRUE(music->WaitForLoudFrames(music->LoudFrames() + kTenth, kPatience));
    EXPECT_TRUE(musicPlayer->IsOpen());
}

// Each MIDI file sounding at the same time has a synthesizer of its own; once they are closed one
// stays loaded, and the next MIDI files sound from it.
TEST_F(AudioPlayerTest, MidiFilesPlayingTogetherEachSoundAndOnlyOneSynthesizerStaysLoaded)
{
    // Long enough that the first still sounds however slowly the second gets ready.
    scratch_->Write("slow.mid", TinyMidi(4'000'000));
    Playing("slow.mid", std::make_shared<AudioCapture>())->Close();
    const auto elements = LiveElements();
    ASSERT_TRUE(elements.has_value());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto first = std::make_shared<AudioCapture>();
        auto second = std::make_shared<AudioCapture>();
        auto firstPlayer = Playing("slow.mid", first);
        auto secondPlayer = Playing("slow.mid", second);
        EXPECT_TRUE(first->WaitForLoudFrames(kTenth, kPatience));
        EXPECT_TRUE(second->WaitForLoudFrames(kTenth, kPatience));
        secondPlayer->Close();
        ExpectSilence(*second);
        EXPECT_TRUE(first->WaitForLoudFrames(first->LoudFrames() + kTenth, kPatience));
        firstPlayer->Close();
        EXPECT_EQ(LiveElements(), elements);
    }
}

TEST_F(AudioPlayerTest, AnOpenDeviceHoldsItsFileAndEveryWayOfClosingReleasesEverything)
{
    const fs::path music = folder_ / "vrolijk.mp3";
    const fs::path tune = folder_ / "champion.mid";
    auto capture = std::make_shared<AudioCapture>();
    AudioPlayer player;
    player.RouteToCapture(capture);
    EXPECT_EQ(player.Open("vrolijk.mp3"), std::nullopt);
    EXPECT_EQ(player.Play(), std::nullopt);
    EXPECT_EQ(DescriptorsOn(music), 1);
    player.Close();
    EXPECT_EQ(DescriptorsOn(music), 0);
    // Once a MIDI file has been opened one synthesizer stays loaded for the next: it is counted
    // before as after.
    EXPECT_EQ(player.Open("champion.mid"), std::nullopt);
    player.Close();

    const int before = OpenDescriptors();
    const auto elementsBefore = LiveElements();
    ASSERT_TRUE(elementsBefore.has_value()) << "GStreamer was started before the leak tracer was asked for";
    for (int cycle = 0; cycle < 200; ++cycle) {
        EXPECT_EQ(player.Open(cycle % 20 == 0 ? "champion.mid" : "vrolijk.mp3"), std::nullopt);
        if (cycle % 2 == 0) {
            EXPECT_EQ(player.Play(), std::nullopt);
        }
        player.Close();
    }
    EXPECT_EQ(Failed(player.Open("tekst.mid")), "Could not determine type of stream.");
    EXPECT_EQ(Failed(player.Open("ontbreekt.mp3")), "Resource not found.");
    {
        AudioPlayer destroyedOpen;
        destroyedOpen.RouteToCapture(capture);
        EXPECT_EQ(destroyedOpen.Open("vrolijk.mp3"), std::nullopt);
    }
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_EQ(DescriptorsOn(music) + DescriptorsOn(tune), 0);
    EXPECT_EQ(LiveElements(), elementsBefore);
}

// The game must go on where no sound device can be had: the file opens and plays to nobody, and
// a bad file is still reported with the system's own text.
TEST_F(AudioPlayerTest, WithoutASoundDeviceSoundPlaysSilentlyAndBadFilesStillFail)
{
    const std::vector<std::string> devices = {
        "autoaudiosink",                               // whatever this machine has, maybe nothing
        "filesink location=/no-such-folder/speaker",   // a device that cannot be opened
        "no-such-element",                             // a device the sound system does not know
        "identity error-after=1 ! fakesink",           // one that opens, then fails on the first sound
    };
    {
        AudioPlayer tune;  // the synthesizer that stays loaded, as above
        tune.RouteToDevice("fakesink");
        EXPECT_EQ(tune.Open("champion.mid"), std::nullopt);
    }
    const int descriptors = OpenDescriptors();
    const auto elements = LiveElements();
    ASSERT_TRUE(elements.has_value()) << "GStreamer was started before the leak tracer was asked for";
    for (const std::string& device : devices) {
        SCOPED_TRACE(device);
        AudioPlayer player;
        player.RouteToDevice(device);
        EXPECT_EQ(player.Open("vrolijk.mp3"), std::nullopt);
        EXPECT_EQ(player.Play(), std::nullopt);
        EXPECT_TRUE(player.IsOpen());
        EXPECT_EQ(player.LastError(), 0);
        EXPECT_EQ(player.Open("champion.mid"), std::nullopt);
        EXPECT_EQ(player.Play(), std::nullopt);
        EXPECT_TRUE(player.IsOpen());
        EXPECT_EQ(Failed(player.Open("ontbreekt.mp3")), "Resource not found.");
        EXPECT_EQ(Failed(player.Open("tekst.mid")), "Could not determine type of stream.");
        EXPECT_FALSE(player.IsOpen());
        EXPECT_EQ(player.Open("vrolijk.mp3"), std::nullopt);  // and left open for the destructor
    }
    EXPECT_EQ(OpenDescriptors(), descriptors);
    EXPECT_EQ(LiveElements(), elements);
}

TEST_F(AudioPlayerTest, WarmingUpFromOtherThreadsLeavesPlayersWorking)
{
    std::thread first(WarmUpAudio);
    std::thread second(WarmUpAudio);
    auto capture = std::make_shared<AudioCapture>();
    auto player = Playing("vrolijk.mp3", capture);
    first.join();
    second.join();
    EXPECT_TRUE(capture->WaitForLoudFrames(kTenth, kPatience));
}

// The backend's media device: the notice that a sound has played to its end arrives through the
// event loop, once, and never for a sound closed before its end or before the notice arrived.
TEST_F(AudioPlayerTest, TheDeviceNoticesTheEndOfASoundOnTheEventLoop)
{
    const std::unique_ptr<backend::MediaDevice> device = backend::Toolkit().NewMediaDevice();
    auto capture = std::make_shared<AudioCapture>();
    qtbackend::AudioOf(*device).RouteToCapture(capture);
    int completed = 0;
    const auto notice = [&] { ++completed; };
    const auto processEventsFor = [&](std::chrono::milliseconds span, int until) {
        const auto end = std::chrono::steady_clock::now() + span;
        while (completed < until && std::chrono::steady_clock::now() < end)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };

    ASSERT_EQ(device->Open("kort.mp3"), std::nullopt);
    ASSERT_EQ(device->Play(notice), std::nullopt);
    ASSERT_TRUE(capture->WaitForEnds(1, kPatience));
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(completed, 0);  // not from the sound's own thread
    processEventsFor(kPatience, 1);
    EXPECT_EQ(completed, 1);
    processEventsFor(kQuiet, 2);
    EXPECT_EQ(completed, 1);

    // Ended, but closed before the loop came round to the notice.
    ASSERT_EQ(device->Open("kort.mp3"), std::nullopt);
    ASSERT_EQ(device->Play(notice), std::nullopt);
    ASSERT_TRUE(capture->WaitForEnds(2, kPatience));
    std::this_thread::sleep_for(kQuiet);
    device->Close();
    processEventsFor(kQuiet, 2);
    EXPECT_EQ(completed, 1);

    // Closed while it sounds.
    ASSERT_EQ(device->Open("vrolijk.mp3"), std::nullopt);
    ASSERT_EQ(device->Play(notice), std::nullopt);
    ASSERT_TRUE(capture->WaitForLoudFrames(capture->LoudFrames() + kTenth, kPatience));
    device->Close();
    processEventsFor(kQuiet, 2);
    EXPECT_EQ(completed, 1);
}

// No fixture: a player that was never opened must not even start the sound system. Only a
// process in which nothing has started it yet can show that, so the player is tried in a fresh
// one, which says what it found in its exit status and on its error output.
TEST(AudioPlayerClosedDeathTest, CloseDoesNothingAndPlayFailsWithoutStartingTheSoundSystem)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int faults = 0;
            auto check = [&faults](bool holds, const char* what) {
                if (!holds) {
                    std::fprintf(stderr, "[%s]\n", what);
                    ++faults;
                }
            };
            check(!gst_is_initialized(), "the sound system ran before the player was made");
            {
                AudioPlayer player;
                player.Close();
                check(!player.IsOpen(), "open after Close");
                check(player.LastError() == 0, "an error after Close");
                check(Failed(player.Play()) == "Nothing is open.", "Play did not fail as it should");
                check(!player.IsOpen(), "open after Play");
            }
            check(!gst_is_initialized(), "the sound system was started");
            std::exit(faults == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
