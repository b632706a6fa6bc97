/*
 * ScreenOpenSoundName picks the sound played when a save or load screen opens by drawing from the
 * script's RandomGenerator. It gives one of three names for each screen, and an empty name with no
 * draw for leaving the game.
 */
#include "menus/system_sounds.h"

#include <gtest/gtest.h>

#include <set>

namespace vellum {
namespace {

TEST(ScreenOpenSound, EachDialogDrawsOneOfItsOwnThreeSounds) {
    const std::pair<ScreenOpening, std::set<std::string>> cases[] = {
        {ScreenOpening::Saving, {"SSE101", "SSE102", "SSE103"}},
        {ScreenOpening::Loading, {"SSE111", "SSE112", "SSE113"}},
    };
    for (const auto& [which, names] : cases) {
        RandomGenerator random;
        random.Seed(7);
        std::set<std::string> heard;
        // Sixty draws from seed 7 are enough to hear all three names and to show that no fourth
        // name appears.
        for (int i = 0; i < 60; ++i) heard.insert(ScreenOpenSoundName(which, random));
        EXPECT_EQ(heard, names);
    }
}

TEST(ScreenOpenSound, FollowsTheScriptGeneratorSoAReplayHearsTheSameSounds) {
    RandomGenerator random, copy;
    random.Seed(1234);
    copy.Seed(1234);
    EXPECT_EQ(ScreenOpenSoundName(ScreenOpening::Saving, random),
              "SSE" + std::to_string(101 + copy.next() % 3));
    EXPECT_NE(random.state(), 1234u);
}

TEST(ScreenOpenSound, LeavingTheGameIsSilentAndDrawsNothing) {
    RandomGenerator random;
    random.Seed(5);
    EXPECT_EQ(ScreenOpenSoundName(ScreenOpening::GameExit, random), "");
    EXPECT_EQ(random.state(), 5u);
}

}  // namespace
}  // namespace vellum
