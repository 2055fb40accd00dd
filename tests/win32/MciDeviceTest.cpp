// The media players' device on MCI, under Wine with its sound going to a null device: the sound
// is not heard, but the devices open, play, keep time and end as they would on Windows.

#include "MciDevice.h"
#include "Scratch.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Long enough for a slow machine to get a sound going or ended, short enough to fail fast.
constexpr auto kPatience = 20s;

// The MP3's first frame only describes the file (its length among it); the frames after it
// each hold sound, so a run of them cut out is an MP3 of its own.
constexpr std::size_t kDescriptionFrame = 417;
// About a second of the tune at its 128 kbit/s.
constexpr std::size_t kOneSecond = 16000;

// What the system says of an open device, or of a device number no longer open.
struct Status {
    MCIERROR error;
    DWORD_PTR value;
};

Status Ask(std::uint32_t device, DWORD item)
{
    MCI_STATUS_PARMS parameters{};
    parameters.dwItem = item;
    const MCIERROR error = mciSendCommandW(device, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT,
                                           reinterpret_cast<DWORD_PTR>(&parameters));
    return {error, parameters.dwReturn};
}

// Runs this thread's messages (where the hidden windows get their notices) until `done` or
// `patience` has passed; gives what `done` last said.
template <typename Done>
bool PumpUntil(Done done, std::chrono::milliseconds patience = kPatience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// How many devices this program holds open.
DWORD_PTR OpenDevices()
{
    MCI_SYSINFO_PARMSW parameters{};
    parameters.wDeviceType = MCI_ALL_DEVICE_ID;
    DWORD count = 0;
    parameters.lpstrReturn = reinterpret_cast<LPWSTR>(&count);
    parameters.dwRetSize = sizeof count;
    EXPECT_EQ(mciSendCommandW(MCI_ALL_DEVICE_ID, MCI_SYSINFO, MCI_SYSINFO_QUANTITY | MCI_SYSINFO_OPEN,
                              reinterpret_cast<DWORD_PTR>(&parameters)),
              0u);
    return count;
}

bool Playing(const MciDevice& player)
{
    return Ask(player.DeviceId(), MCI_STATUS_MODE).value == MCI_MODE_PLAY;
}

// Position in milliseconds once the device is told to count in them.
DWORD_PTR Position(const MciDevice& player)
{
    MCI_SET_PARMS format{};
    format.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
    mciSendCommandW(player.DeviceId(), MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&format));
    return Ask(player.DeviceId(), MCI_STATUS_POSITION).value;
}

class MciDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch_.Write("vrolijk.mp3", AssetBytes("vrolijk.mp3"));
        scratch_.Write("champion.mid", AssetBytes("champion.mid"));
        const std::string tune = AssetBytes("vrolijk.mp3");
        scratch_.Write("kort.mp3", tune.substr(kDescriptionFrame, kOneSecond));
    }

    ScratchFolder scratch_;
};

constexpr std::nullopt_t kFine = std::nullopt;

TEST_F(MciDeviceTest, OpensByABareNameInTheCurrentDirectoryAndPlays)
{
    MciDevice player;
    ASSERT_EQ(player.Open("vrolijk.mp3"), kFine);
    ASSERT_TRUE(player.IsOpen());
    EXPECT_NE(player.DeviceId(), 0u);
    EXPECT_EQ(player.LastError(), 0u);
    EXPECT_EQ(OpenDevices(), 1u);
    EXPECT_EQ(Position(player), 0u) << "a fresh device stands at the beginning";

    ASSERT_EQ(player.Play(nullptr), kFine);
    EXPECT_EQ(player.LastError(), 0u);
    // Play came back while the tune (more than a minute long) goes on by itself. Under Wine it
    // comes back at once even from a play told to wait, so whether it waits is the next test's.
    EXPECT_TRUE(Playing(player));
    EXPECT_TRUE(PumpUntil([&] { return Position(player) >= 300; })) << "the sound does not move on";
    EXPECT_TRUE(Playing(player));
    EXPECT_EQ(player.LastNotice(), 0u) << "no notice before the end";
}

// What the player asks of the system, since Wine returns at once from a play told to wait: the
// play is to notify the hidden window of its end and never to wait for it (a wait would freeze
// the window for the whole tune); open and close are to wait until done.
TEST_F(MciDeviceTest, PlayAsksForANoticeOfItsEndAndNeverToWait)
{
    struct Asked {
        unsigned command;
        bool wait, notify;
        DWORD_PTR callback;
    };
    std::vector<Asked> asked;
    MciDevice player([&asked](std::uint32_t device, unsigned command, std::uintptr_t flags, void* parameters) {
        const DWORD_PTR callback =
            (flags & MCI_NOTIFY) ? static_cast<MCI_GENERIC_PARMS*>(parameters)->dwCallback : 0;
        asked.push_back({command, (flags & MCI_WAIT) != 0, (flags & MCI_NOTIFY) != 0, callback});
        return MciDevice::SendToSystem(device, command, flags, parameters);
    });
    ASSERT_EQ(player.Open("vrolijk.mp3"), kFine);
    ASSERT_EQ(player.Play(nullptr), kFine);
    player.Close();

    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].command, static_cast<unsigned>(MCI_OPEN));
    EXPECT_TRUE(asked[0].wait);
    EXPECT_EQ(asked[1].command, static_cast<unsigned>(MCI_PLAY));
    EXPECT_FALSE(asked[1].wait) << "the play waits for the sound to end";
    EXPECT_TRUE(asked[1].notify) << "nothing tells the player the sound has ended";
    EXPECT_NE(asked[1].callback, 0u) << "the notice has nowhere to go";
    EXPECT_EQ(asked[2].command, static_cast<unsigned>(MCI_CLOSE));
    EXPECT_TRUE(asked[2].wait);
}

TEST_F(MciDeviceTest, CloseStopsTheSoundAndReleasesTheDevice)
{
    MciDevice player;
    ASSERT_EQ(player.Open("vrolijk.mp3"), kFine);
    bool completed = false;
    ASSERT_EQ(player.Play([&] { completed = true; }), kFine);
    const std::uint32_t device = player.DeviceId();

    player.Close();
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(player.LastError(), 0u);
    EXPECT_EQ(OpenDevices(), 0u) << "the device is still held";
    EXPECT_EQ(Ask(device, MCI_STATUS_MODE).error, static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_ID));
    EXPECT_EQ(player.LastNotice(), static_cast<unsigned>(MCI_NOTIFY_ABORTED)) << "the hidden window got no notice";
    PumpUntil([] { return false; }, 300ms);
    EXPECT_FALSE(completed) << "a stopped sound counts as played to its end";

    player.Close();  // closed: nothing at all
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(player.LastError(), 0u);
}

TEST_F(MciDeviceTest, ASoundPlaysOnceToItsEndAndTheDeviceStaysOpenAndSilent)
{
    MciDevice player;
    ASSERT_EQ(player.Open("kort.mp3"), kFine);
    int completions = 0;
    ASSERT_EQ(player.Play([&] { ++completions; }), kFine);
    ASSERT_TRUE(PumpUntil([&] { return completions > 0; })) << "no end; last notice " << player.LastNotice();
    EXPECT_EQ(player.LastNotice(), static_cast<unsigned>(MCI_NOTIFY_SUCCESSFUL));
    EXPECT_TRUE(player.IsOpen());
    EXPECT_EQ(Ask(player.DeviceId(), MCI_STATUS_MODE).error, 0u);
    EXPECT_FALSE(Playing(player));

    // Reopening rewinds: it plays again from the beginning, and only its own end counts.
    ASSERT_EQ(player.Open("kort.mp3"), kFine);
    EXPECT_EQ(Position(player), 0u);
    ASSERT_EQ(player.Play(nullptr), kFine);
    EXPECT_TRUE(Playing(player));
    EXPECT_EQ(completions, 1);
}

TEST_F(MciDeviceTest, OpenClosesWhatWasOpenFirst)
{
    MciDevice player;
    ASSERT_EQ(player.Open("vrolijk.mp3"), kFine);
    ASSERT_EQ(player.Play(nullptr), kFine);
    ASSERT_EQ(player.Open("vrolijk.mp3"), kFine);
    EXPECT_EQ(OpenDevices(), 1u) << "the first device is still held";
    EXPECT_FALSE(Playing(player)) << "the new device plays before Play";

    // A failed Open leaves the player closed and silent, whatever it played before.
    ASSERT_EQ(player.Play(nullptr), kFine);
    EXPECT_NE(player.Open("weg.mp3"), kFine);
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(OpenDevices(), 0u);
}

TEST_F(MciDeviceTest, TwoPlayersAreIndependent)
{
    MciDevice music;
    MciDevice fanfare;
    ASSERT_EQ(music.Open("vrolijk.mp3"), kFine);
    ASSERT_EQ(music.Play(nullptr), kFine);
    ASSERT_EQ(fanfare.Open("champion.mid"), kFine);
    ASSERT_EQ(fanfare.Play(nullptr), kFine);
    EXPECT_NE(music.DeviceId(), fanfare.DeviceId());
    EXPECT_EQ(OpenDevices(), 2u);

    fanfare.Close();
    EXPECT_TRUE(music.IsOpen());
    EXPECT_TRUE(Playing(music)) << "closing one player stopped the other";
}

TEST_F(MciDeviceTest, TheMidiSequencerOpensAndClosesItsFile)
{
    // Wine has no synthesizer to sound it with; Windows plays it on its own.
    MciDevice player;
    ASSERT_EQ(player.Open("champion.mid"), kFine);
    EXPECT_TRUE(player.IsOpen());
    EXPECT_EQ(player.Play(nullptr), kFine);
    player.Close();
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(player.LastError(), 0u);
    EXPECT_EQ(OpenDevices(), 0u);
}

TEST_F(MciDeviceTest, AFileThatCannotBeOpenedGivesTheSystemsText)
{
    scratch_.Write("tekst.mp3", "Dit is geen geluid.\r\n");
    scratch_.Write("leeg.mid", "");
    scratch_.Write("muziek.xyz", AssetBytes("vrolijk.mp3"));
    const char* names[] = {"weg.mp3", "weg.mid", "tekst.mp3", "leeg.mid", "muziek.xyz", "", "map\\weg.mp3"};
    for (const char* name : names) {
        MciDevice player;
        const MciDevice::Failure failure = player.Open(name);
        ASSERT_NE(failure, kFine) << "'" << name << "' opened";
        EXPECT_NE(player.LastError(), 0u) << name;
        EXPECT_EQ(*failure, MciErrorText(player.LastError())) << name;
        EXPECT_NE(*failure, "Unknown error code") << name << ": the system has a text for its own code";
        EXPECT_FALSE(player.IsOpen()) << name;
        EXPECT_EQ(player.Play(nullptr), MciErrorText(MCIERR_INVALID_DEVICE_ID)) << name;
    }
    EXPECT_EQ(OpenDevices(), 0u);
}

TEST_F(MciDeviceTest, AFileNameOutsideTheAnsiCodePageOpens)
{
    const std::string name = "vrolijk \xE2\x99\xAB \xD0\xBC\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0.mp3";  // a note and Cyrillic
    scratch_.Write(std::filesystem::u8path(name), AssetBytes("vrolijk.mp3"));
    MciDevice player;
    EXPECT_EQ(player.Open(name), kFine);
    EXPECT_TRUE(player.IsOpen());
}

// What a player calls a closed one is the core's; the device says what the system says.
TEST_F(MciDeviceTest, PlayOnAClosedPlayerGivesTheSystemsTextForNoDevice)
{
    const std::string text = MciErrorText(MCIERR_INVALID_DEVICE_ID);
    EXPECT_NE(text, "Unknown error code");
    MciDevice player;
    EXPECT_EQ(player.Play(nullptr), text);
    ASSERT_EQ(player.Open("vrolijk.mp3"), kFine);
    player.Close();
    EXPECT_EQ(player.Play(nullptr), text);
    EXPECT_EQ(OpenDevices(), 0u);
}

TEST_F(MciDeviceTest, ARefusedPlayOrCloseIsOnlyRecorded)
{
    MciDevice player;
    ASSERT_EQ(player.Open("vrolijk.mp3"), kFine);
    const std::uint32_t device = player.DeviceId();
    // The device goes away behind the player's back, so the system refuses what comes next.
    ASSERT_EQ(mciSendCommandW(MCI_ALL_DEVICE_ID, MCI_CLOSE, MCI_WAIT, 0), 0u);
    const std::uint32_t refused = MCIERR_INVALID_DEVICE_ID;

    EXPECT_EQ(player.Play(nullptr), kFine);
    EXPECT_EQ(player.LastError(), refused);
    EXPECT_TRUE(player.IsOpen());

    player.Close();
    EXPECT_EQ(player.LastError(), refused);
    EXPECT_TRUE(player.IsOpen()) << "a refused close must leave the device to be tried again";
    EXPECT_EQ(player.DeviceId(), device);

    // Open tries the close again; refused again, it opens nothing and says why.
    EXPECT_EQ(player.Open("vrolijk.mp3"), MciErrorText(refused));
    EXPECT_EQ(player.DeviceId(), device);
    EXPECT_EQ(OpenDevices(), 0u);
}

TEST_F(MciDeviceTest, ThePlayerClosesItsDeviceWhenItGoes)
{
    std::uint32_t device = 0;
    {
        MciDevice player;
        ASSERT_EQ(player.Open("vrolijk.mp3"), kFine);
        ASSERT_EQ(player.Play(nullptr), kFine);
        device = player.DeviceId();
        ASSERT_TRUE(Playing(player));
    }
    EXPECT_EQ(OpenDevices(), 0u);
    EXPECT_EQ(Ask(device, MCI_STATUS_MODE).error, static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_ID));
}

TEST(MciErrorText, TheSystemsTextOrUnknownErrorCode)
{
    const std::string notFound = MciErrorText(MCIERR_FILE_NOT_FOUND);
    EXPECT_FALSE(notFound.empty());
    EXPECT_NE(notFound, "Unknown error code");
    EXPECT_NE(MciErrorText(MCIERR_INVALID_DEVICE_ID), notFound);
    EXPECT_EQ(MciErrorText(0xFFFFu), "Unknown error code");
    EXPECT_EQ(MciErrorText(MCIERR_CUSTOM_DRIVER_BASE + 77), "Unknown error code");
}

} // namespace
