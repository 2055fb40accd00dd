// A few thousand random actions on the real window, every rule that holds between events checked
// after each one; tools/soak runs the same for a million.

#include "AudioPlayer.h"
#include "support/GameWindow.h"
#include "support/Soak.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>

TEST(Soak, RandomPlayKeepsTheWindowWhole)
{
    ScratchFolder folder;
    folder.CopyAssets();
    GameWindow window;
    Soak soak(window, 20240601);
    EXPECT_EQ(soak.Run(3000), "");
    const SoakFigures& figures = soak.Figures();
    std::printf("%s\n", figures.Summary().c_str());
    // The run reached every kind of outcome, or it proved less than it seems.
    EXPECT_GT(figures.pieces, 0);
    EXPECT_GT(figures.refusals, 0);
    EXPECT_GT(figures.conversionErrors, 0);
    EXPECT_GT(figures.wins, 0);
    EXPECT_GT(figures.draws, 0);
    EXPECT_GT(figures.musicOn, 0);

    // Random play often closes a sound before it is heard; after thousands of opens both players
    // still sound, into their capture sinks.
    const std::int64_t music = soak.Music().LoudFrames();
    const std::int64_t fanfare = soak.Fanfare().LoudFrames();
    window.Press(window.Form().Button4);
    PlayFanfare();
    EXPECT_TRUE(soak.Music().WaitForLoudFrames(music + 4410, std::chrono::seconds(10)));
    EXPECT_TRUE(soak.Fanfare().WaitForLoudFrames(fanfare + 4410, std::chrono::seconds(10)));
}
