// The media player's own rules, whatever the device: a failure to open raises the device's own
// text, playing with nothing open raises without asking the device, and closing never raises.

#include "MPlayer.h"
#include "Scratch.h"
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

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
    const ScratchFolder scratch;
    const std::string name = scratch.Write("speler", "").string();

    TMediaPlayer player(nullptr);
    player.Close();
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(Raised([&] { player.Play(); }), "No MCI device open");

    player.FileName = name;
    EXPECT_EQ(Raised([&] { player.Open(); }), "(nothing raised)");
    EXPECT_TRUE(player.IsOpen());
    EXPECT_EQ(Raised([&] { player.Play(); }), "(nothing raised)");

    // A failed open leaves the player closed, and a play then raises again.
    player.FileName = name + "-ontbreekt.mid";
    EXPECT_EQ(Raised([&] { player.Open(); }), "Resource not found.");
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(Raised([&] { player.Play(); }), "No MCI device open");

    player.FileName = name;
    player.Open();
    player.Close();
    player.Close();
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(Raised([&] { player.Play(); }), "No MCI device open");
}

} // namespace
