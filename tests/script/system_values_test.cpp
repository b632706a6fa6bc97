/*
 * Checks that StoreSystemValue, ReadSystemValue and the element accessors map the auto speed value
 * onto RunState.AutoSpeed, treat other elements as the plain variable array, and ignore indexes
 * out of range.
 */
#include "script/system_values.h"

#include <gtest/gtest.h>

#include "support/test_platform.h"

namespace vellum {
namespace {

class SystemValuesTest : public ::testing::Test {
  protected:
    test::TestPlatform platform;
    std::unique_ptr<EngineState> state = platform.MakeState();
};

// A store updates both AutoSpeed and the array slot. A read follows AutoSpeed, so changing it
// alone is seen through both read paths.
TEST_F(SystemValuesTest, AutoSpeedIsOneValueSeenFromBothSides) {
    StoreSystemValue(*state, kAutoSpeedValue, 6);
    EXPECT_EQ(state->run.AutoSpeed, 6);
    EXPECT_EQ(state->vars.S(kAutoSpeedValue), 6);
    state->run.AutoSpeed = 0;  // as the input handlers switch auto mode off
    EXPECT_EQ(ReadSystemValue(*state, kAutoSpeedValue), 0);
    EXPECT_EQ(ReadValueElement(*state, kSystemBase + kAutoSpeedValue), 0);
}

TEST_F(SystemValuesTest, OtherElementsAreThePlainArray) {
    StoreValueElement(*state, 26, 9);  // V026 is no system value
    EXPECT_EQ(state->run.AutoSpeed, 0);
    EXPECT_EQ(ReadValueElement(*state, 26), 9);
    StoreSystemValue(*state, 0, 1);
    StoreSystemValue(*state, 28, 1);
    EXPECT_EQ(state->vars.S(0), 1);
    EXPECT_EQ(state->vars.S(28), 1);
}

// The indexes -1, kValueElementCount and a huge index all read 0. Neither they nor the system
// indexes kValueCount and -1 change any stored value.
TEST_F(SystemValuesTest, ElementsOutsideTheArrayReadZeroAndIgnoreWrites) {
    const auto before = state->vars.values;
    for (int element : {-1, kValueElementCount, 1 << 30}) {
        StoreValueElement(*state, element, 5);
        EXPECT_EQ(ReadValueElement(*state, element), 0);
    }
    StoreSystemValue(*state, kValueCount, 5);
    StoreSystemValue(*state, -1, 5);
    EXPECT_EQ(ReadSystemValue(*state, kValueCount), 0);
    EXPECT_EQ(state->vars.values, before);
}

}  // namespace
}  // namespace vellum
