// The media player's own rules, whatever the device: a failure to open raises the device's own
// text, playing with nothing open raises without asking the device, and closing never raises.

#include "MPlayer.h"
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <stdlib.h>
#include <unistd.h>

namespace {

std::string Raised(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EMCIDeviceError& error) {
        return error.what();
    }
    return "(nothing raised)";
}

TEST(MediaPlayer, RaisesWhatTheDeviceSaysAndPlaysOnlyWhatIsOpen)
{
    char name[] = "/tmp/tornakel-player-XXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    ::close(fd);

    TMediaPlayer player(nullptr);
    player.Close();
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(Raised([&] { player.Play(); }), "No MCI device open");

    player.FileName = name;
    EXPECT_EQ(Raised([&] { player.Open(); }), "(nothing raised)");
    EXPECT_TRUE(player.IsOpen());
    EXPECT_EQ(Raised([&] { player.Play(); }), "(nothing raised)");

    // A failed open leaves the player closed, and a play then raises again.
    player.FileName = std::string(name) + "-ontbreekt.mid";
    EXPECT_EQ(Raised([&] { player.Open(); }), "Resource not found.");
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(Raised([&] { player.Play(); }), "No MCI device open");

    player.FileName = name;
    player.Open();
    player.Close();
    player.Close();
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(Raised([&] { player.Play(); }), "No MCI device open");
    std::filesystem::remove(name);
}

} // namespace
