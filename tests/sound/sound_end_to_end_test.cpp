// A script plays music, an effect, a voice and a looping effect through the
// interpreter and the frame loop; the headless device's mixed output shows
// each sound where and when it should be.
#include <gtest/gtest.h>

#include "core/main_window.h"
#include "core/state_dump.h"
#include "script/script_fixture.h"
#include "sound/sound_channels.h"
#include "sound_test_game.h"

namespace vellum {
namespace {

class SoundEndToEndTest : public test::ScriptFixture {
  protected:
    void SetUp() override {
        game.add("vx_bgm.vlm", "M01",
                 test::DeltaStream(test::SegmentCodes({test::AbsoluteCode(4096), test::AbsoluteCode(4096)}),
                                   0, 4096));
        game.add("vx_se0.vlm", "E0", test::LevelEffect(2048, 11025, 22050));                        // 0.5 s
        game.add("vx_se2.vlm", "E2", test::LevelEffect(1024, 5512, 22050));                         // loops
        game.add("vx_ogg1.vlm", "ABC", EncodeOggVorbis(test::SineWave(8000, 1, 16000), 1, 16000));  // 0.5 s
        game.open(*state, platform.files);
        InitialiseSoundOutput(*state);
        ASSERT_TRUE(state->sound.available);
    }

    test::SoundGame game;
};

TEST_F(SoundEndToEndTest, TheMixedOutputHoldsEachSoundInItsSlotAndTime) {
    start({"@music 1", "@se E0", "@cv ABC", "@wait_v_end", "@seloop E2", "@wait_v_end"});
    platform.audio.StartCapture();
    RunMessageLoop(*state, 300);
    EXPECT_TRUE(run().WaitForVoice);  // held by the voice and the effect
    EXPECT_TRUE(state->sound.mixer.HasBuffer(kSlotVoice));
    EXPECT_FALSE(state->sound.mixer.HasBuffer(kSlotLoopingEffect));
    RunMessageLoop(*state, 2000);
    EXPECT_FALSE(run().WaitForVoice);

    const auto& out = platform.audio.Captured();
    // Music, effect and voice together: the levels add, the voice's tone on top.
    const test::Level together = test::CapturedLevel(out, 0.15, 0.45);
    EXPECT_NEAR(together.mean, 4096 + 2048, 200);
    EXPECT_GT(together.rms, 4000);
    // After the wait: the music and the looping effect, no tone.
    const test::Level after = test::CapturedLevel(out, 0.9, 1.9);
    EXPECT_NEAR(after.mean, 4096 + 1024, 20);
    EXPECT_LT(after.rms, 50);

    EXPECT_TRUE(state->sound.mixer.HasBuffer(kSlotMusic));
    EXPECT_TRUE(state->sound.mixer.IsPlaying(kSlotLoopingEffect));
    const std::string dump = BuildStateDump(*state);
    EXPECT_NE(dump.find("\"music_track\": 1"), std::string::npos);
    EXPECT_NE(dump.find("\"last_voice\": \"ABC\""), std::string::npos);
    EXPECT_NE(dump.find("\"looping_effect\": \"E2\""), std::string::npos);
    ASSERT_GT(state->backlog.closedCount, 0);
    EXPECT_EQ(BacklogLine(*state, 0), "@ABC");
}

}  // namespace
}  // namespace vellum
