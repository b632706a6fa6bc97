/*
 * Checks that RandomGenerator gives a fixed sequence for a seed and keeps every value between 0
 * and kMax, and that SeedScriptRandom seeds it from the clock.
 */
#include "script/random_generator.h"

#include <gtest/gtest.h>

#include "support/test_platform.h"

namespace vellum {
namespace {

TEST(RandomGeneratorTest, FollowsTheCLibrarySequence) {
    RandomGenerator random;
    random.Seed(1);
    for (int expected : {346, 130, 10982, 1090, 11656}) EXPECT_EQ(random.next(), expected);
}

TEST(RandomGeneratorTest, StaysWithinFifteenBits) {
    RandomGenerator random;
    random.Seed(0xFFFFFFFFu);
    for (int i = 0; i < 10000; ++i) {
        const int value = random.next();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, RandomGenerator::kMax);
    }
}

// 5999 ms on the test clock gives the seed 5, so only whole seconds count.
TEST(RandomGeneratorTest, StartUpSeedsFromTheClockSeconds) {
    test::TestPlatform platform;
    auto state = platform.MakeState();
    platform.clock.SleepUntilMs(5999);
    SeedScriptRandom(*state);
    EXPECT_EQ(state->random.state(), 5u);
    EXPECT_EQ(state->random.next(), 1731);
}

}  // namespace
}  // namespace vellum
