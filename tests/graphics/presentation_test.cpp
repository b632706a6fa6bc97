/*
 * Checks ShowStage on a test platform. Kind 0 presents nothing and leaves BackBuffer as it was. A
 * later kind 4 shows the changes gathered so far, keeps the earlier BackBuffer in PreviousFrame
 * and clears Busy.
 */
#include "graphics/presentation.h"

#include <gtest/gtest.h>

#include "support/test_platform.h"

namespace vellum {
namespace {

class PresentationTest : public ::testing::Test {
  protected:
    test::TestPlatform platform;
    std::unique_ptr<EngineState> state = platform.MakeState();
};

TEST_F(PresentationTest, KindZeroLeavesTheWindowAlone) {
    state->surfaces.Stage.fill(9, 9, 9);
    ShowStage(*state, 0);
    EXPECT_EQ(platform.display.presentCount, 0);
    EXPECT_EQ(state->surfaces.BackBuffer.row(0)[0], 0);
    EXPECT_FALSE(state->run.Busy);
}

TEST_F(PresentationTest, PresentsAccumulatedChangesAndKeepsThePreviousFrame) {
    state->surfaces.BackBuffer.fill(1, 1, 1);
    state->surfaces.BackgroundLayer.fill(7, 8, 9);
    ShowStage(*state, 0);
    ShowStage(*state, 4);
    // Row 599 is the last stage row. PreviousFrame still holding the old value 1 there shows it
    // was taken before BackBuffer was rebuilt.
    EXPECT_EQ(state->surfaces.PreviousFrame.row(599)[0], 1);
    EXPECT_EQ(state->surfaces.BackBuffer.row(599)[2], 9);
    EXPECT_EQ(platform.display.LastFrame().pixels[2], 9);
    EXPECT_FALSE(state->run.Busy);
}

}  // namespace
}  // namespace vellum
