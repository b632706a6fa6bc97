/*
 * Drives the engine's sound layer on a headless test platform. SetUp writes a test game whose
 * archives hold encoded voices, level effects and delta-coded music, opens it, and starts sound
 * output. Tests then call the play, command and music functions on the EngineState and read back
 * the mixer's slots, volumes and cursors, the recorded voice names and the backlog lines. Tick
 * moves the fake clock by 55 ms before each PollSound call, and that drives time-based behaviour
 * such as music refills, fades and loop wraps. Output captured from the device is sampled once per
 * second to check what was heard.
 */
#include "sound/sound_channels.h"
#include "platform/headless/input_script.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "commands/sound_commands.h"
#include "sound/sound_operations.h"
#include "sound/sound_output.h"
#include "sound/sound_playback.h"
#include "sound/voice_control.h"
#include "sound_test_game.h"
#include "text/backlog_lines.h"

namespace vellum {
namespace {

// Each Ogg archive encodes its voices at its own rate, each effect archive
// its effects, so the rate of a slot's buffer tells where its sound came from.
constexpr int kOggRates[3] = {8000, 11025, 16000};
constexpr int kSeRates[3] = {22050, 32000, 44100};

// A quarter second of tone.
std::vector<std::uint8_t> EncodedVoice(int rate) {
    // Mono with rate/4 frames, which is a quarter second at each rate.
    return EncodeOggVorbis(test::SineWave(std::size_t(rate / 4), 1, rate), 1, rate);
}

class SoundChannelsTest : public testing::Test {
  protected:
    void SetUp() override {
        // Encoding is slow; every test uses the same three voices.
        static const std::vector<std::uint8_t> voices[3] = {
            EncodedVoice(kOggRates[0]), EncodedVoice(kOggRates[1]), EncodedVoice(kOggRates[2])};
        // Voice names: which of the archives 1, 2, 3 hold them.
        const std::map<std::string, std::vector<int>> holders = {
            {"V1", {0}},   {"V2", {1}},  {"V12", {0, 1}},   {"V123", {0, 1, 2}}, {"ABC", {0}},
            {"ABCX", {1}}, {"DEF", {0}}, {"SAMPLECV", {0}}, {"BOTH", {0}},
        };
        // Each name goes into every archive listed for it, vx_ogg1 to vx_ogg3 by index. The rate
        // of the voice added shows which archive answered.
        for (const auto& [name, archives] : holders)
            for (int i : archives) game.add("vx_ogg" + std::to_string(i + 1) + ".vlm", name, voices[i]);
        // Each effect archive gets an effect named E0, E1 or E2 at its own rate. The other effect
        // names go only into vx_se0, so they play at kSeRates[0].
        for (int i = 0; i < 3; ++i) {
            const auto effect = test::LevelEffect(4096, std::size_t(kSeRates[i] / 4), kSeRates[i]);
            const std::string archive = "vx_se" + std::to_string(i) + ".vlm";
            game.add(archive, "E" + std::to_string(i), effect);
            for (const char* name : {"SEH001", "SEH201", "SE201", "SEH9", "BOTH"})
                if (i == 0) game.add(archive, name, effect);
        }
        // Bytes that are not a level effect, for a name that is found but cannot be played.
        game.add("vx_se0.vlm", "JUNK", std::vector<std::uint8_t>(200, 3));
        // A name held only in the wave archive, which counts for existence but not for playback.
        game.add("vx_wav1.vlm", "WAVONLY", std::vector<std::uint8_t>(64, 0));
        // Track 1: one second each of 1024, the carried predictor, 3072; the
        // loop starts at the second second with the predictor 2048.
        game.add("vx_bgm.vlm", "M01",
                 test::DeltaStream(test::SegmentCodes(
                                       {test::AbsoluteCode(1024), test::kKeepCode, test::AbsoluteCode(3072)}),
                                   1000, 2048));
        // M02 and M05 are each a single segment at 512. M07 holds arbitrary bytes, used as a
        // damaged track.
        game.add("vx_bgm.vlm", "M02",
                 test::DeltaStream(test::SegmentCodes({test::AbsoluteCode(512)}), 0, 512));
        game.add("vx_bgm.vlm", "M05",
                 test::DeltaStream(test::SegmentCodes({test::AbsoluteCode(512)}), 0, 512));
        game.add("vx_bgm.vlm", "M07", std::vector<std::uint8_t>(100, 'x'));
        game.open(*state, platform.files);
        InitialiseSoundOutput(*state);
        // The tests need working output, so SetUp stops here if it is missing.
        ASSERT_TRUE(sound().available);
    }

    SoundState& sound() { return state->sound; }
    Mixer& mixer() { return state->sound.mixer; }
    // The timer: 55 ms of play, then the sound poll.
    void Tick(int times = 1) {
        for (int i = 0; i < times; ++i) {
            platform.clock.SleepMs(55);
            PollSound(*state);
        }
    }
    // Returns 0 for an empty slot, otherwise the rate of its buffer, which the rate tables map
    // back to an archive.
    int RateIn(int slot) { return mixer().HasBuffer(slot) ? mixer().BufferFormat(slot).samplesPerSecond : 0; }

    test::TestPlatform platform;
    std::unique_ptr<EngineState> state = platform.MakeState();
    test::SoundGame game;
};

// --- Play by name ------------------------------------------------------------

struct VoiceOrderCase {
    const char* name;
    int cv1, cv2;
    int expectedRate;  // of slot 0; 0: no voice
};

class VoiceOrder : public SoundChannelsTest, public testing::WithParamInterface<VoiceOrderCase> {};

TEST_P(VoiceOrder, SearchesTheOggArchivesThirdSecondFirst) {
    const VoiceOrderCase& c = GetParam();
    state->settings.CV1 = c.cv1;
    state->settings.CV2 = c.cv2;
    EXPECT_EQ(PlayByName(*state, c.name), c.expectedRate != 0);
    EXPECT_EQ(RateIn(kSlotVoice), c.expectedRate);
}

// The search goes third archive, then second, then first, and takes the first hit. Names match
// case-insensitively. An archive whose CV switch is 0 is only skipped, so V12 with CV2 off still
// comes from the first archive, while V2 or V1 with their switch off is not found.
INSTANTIATE_TEST_SUITE_P(SoundChannels, VoiceOrder,
                         testing::Values(VoiceOrderCase{"V123", 1, 1, kOggRates[2]},
                                         VoiceOrderCase{"v12", 1, 1, kOggRates[1]},
                                         // Without CV2 the second archive is skipped, not the search.
                                         VoiceOrderCase{"V12", 1, 0, kOggRates[0]},
                                         VoiceOrderCase{"V2", 1, 0, 0},
                                         VoiceOrderCase{"V2", 1, 1, kOggRates[1]},
                                         VoiceOrderCase{"V1", 0, 1, 0}, VoiceOrderCase{"NOSUCH", 1, 1, 0}));

TEST_F(SoundChannelsTest, AVoiceGoesBeforeAnEffectOfTheSameNameUnlessVoicesAreOff) {
    EXPECT_TRUE(PlayByName(*state, "BOTH"));
    EXPECT_EQ(RateIn(kSlotVoice), kOggRates[0]);
    EXPECT_FALSE(mixer().HasBuffer(kSlotEffect));
    // While CV1 is on, the voice wins and no effect is loaded. With CV1 off, the voice is passed
    // over and the effect of the same name plays.
    state->settings.CV1 = 0;
    EXPECT_TRUE(PlayByName(*state, "BOTH"));
    EXPECT_EQ(RateIn(kSlotEffect), kSeRates[0]);
}

TEST_F(SoundChannelsTest, AVoiceThatCannotBeReadIsNotFoundNotReplacedByAnEffect) {
    // The first Ogg archive is emptied. The lookup then fails outright, and the effect of the same
    // name is not used instead.
    std::filesystem::resize_file(state->archives.ogg[0].path, 0);
    EXPECT_FALSE(PlayByName(*state, "BOTH"));
    EXPECT_FALSE(mixer().HasBuffer(kSlotVoice));
    EXPECT_FALSE(mixer().HasBuffer(kSlotEffect));
}

// e1 plays once on the effect slot. e2, from the third effect archive, goes to the looping slot,
// and its name is recorded in upper case.
TEST_F(SoundChannelsTest, TheThirdEffectArchiveLoopsOnItsOwnSlotAndNamesIt) {
    EXPECT_TRUE(PlayByName(*state, "e1"));
    EXPECT_EQ(RateIn(kSlotEffect), kSeRates[1]);
    EXPECT_TRUE(sound().loopingEffectName.empty());
    EXPECT_TRUE(PlayByName(*state, "e2"));
    EXPECT_EQ(RateIn(kSlotLoopingEffect), kSeRates[2]);
    EXPECT_EQ(sound().loopingEffectName, "E2");
    Tick(40);  // 2.2 s: far past its quarter second
    EXPECT_TRUE(IsSlotPlaying(sound(), kSlotLoopingEffect));
    EXPECT_FALSE(IsSlotPlaying(sound(), kSlotEffect));

    // seoff empties the looping slot and clears the recorded name.
    CommandSeoff(*state, "");
    EXPECT_FALSE(mixer().HasBuffer(kSlotLoopingEffect));
    EXPECT_TRUE(sound().loopingEffectName.empty());
}

TEST_F(SoundChannelsTest, EffectsNeedTheirSwitchAndAWadyEntry) {
    // With SE_ENA at 0 no effect plays.
    state->settings.SE_ENA = 0;
    EXPECT_FALSE(PlayByName(*state, "E0"));
    EXPECT_FALSE(mixer().HasBuffer(kSlotEffect));
    state->settings.SE_ENA = 1;
    ASSERT_TRUE(PlayByName(*state, "E0"));
    // Found, but not a WADY effect: ignored, the slot keeps its sound.
    EXPECT_TRUE(PlayByName(*state, "JUNK"));
    EXPECT_EQ(RateIn(kSlotEffect), kSeRates[0]);
    // The wave archives count for "exists", not for playing.
    EXPECT_TRUE(VoiceExists(state->archives, "wavonly"));
    EXPECT_FALSE(PlayByName(*state, "WAVONLY"));
}

TEST_F(SoundChannelsTest, OnlyTheSampleVoicePlaysWhileAnotherWindowHasTheFocus) {
    // While the settings dialog has the focus, only SampleCV plays, matched regardless of case.
    // The save/load dialog does not block effects.
    sound().activeWindow = ActiveWindow::SettingsDialog;
    EXPECT_FALSE(PlayByName(*state, "E0"));
    EXPECT_FALSE(PlayByName(*state, "DEF"));
    EXPECT_TRUE(PlayByName(*state, "SampleCV"));
    EXPECT_TRUE(mixer().HasBuffer(kSlotVoice));
    sound().activeWindow = ActiveWindow::SaveLoadDialog;
    EXPECT_TRUE(PlayByName(*state, "E0"));
}

TEST_F(SoundChannelsTest, AVoiceAndEffectPlayAtThePlayersVolumes) {
    // Vol1 sets the voice slot and Vol2 the effect slot when each starts. ApplyVolumes pushes a
    // changed setting to slots that are already filled.
    state->settings.Vol1 = -1250;
    state->settings.Vol2 = -500;
    PlayByName(*state, "DEF");
    PlayByName(*state, "E0");
    EXPECT_EQ(mixer().Volume(kSlotVoice), -1250);
    EXPECT_EQ(mixer().Volume(kSlotEffect), -500);
    state->settings.Vol2 = -750;
    ApplyVolumes(*state);
    EXPECT_EQ(mixer().Volume(kSlotEffect), -750);
}

TEST_F(SoundChannelsTest, StopVoiceEmptiesOnlyTheVoiceSlot) {
    PlayByName(*state, "DEF");
    PlayByName(*state, "E0");
    StopVoice(*state);
    EXPECT_FALSE(mixer().HasBuffer(kSlotVoice));
    EXPECT_TRUE(mixer().HasBuffer(kSlotEffect));
}

// --- Effect commands -------------------------------------------------------------

struct EffectCommandCase {
    const char* name;
    int switchOff;  // the SEn switch turned off, -1 none
    bool skipping;
    bool effectCut;
    bool loopCommand;  // seloop rather than se
    bool plays;
};

class EffectCommand : public SoundChannelsTest, public testing::WithParamInterface<EffectCommandCase> {};

// switchOff indexes the SE switches. The cases show that an SEH name is blocked by the switch
// named by the digit after SEH, so SEH201 is stopped by SE[2] and SEH001 by SE[0], while SE201 is
// unaffected.
TEST_P(EffectCommand, FiltersByCategoryAndSkip) {
    const EffectCommandCase& c = GetParam();
    if (c.switchOff >= 0) state->settings.SE[std::size_t(c.switchOff)] = 0;
    state->run.SkipMode = c.skipping ? 1 : 0;
    state->settings.EFX_CUT = c.effectCut ? 1 : 0;
    if (c.loopCommand)
        CommandSeloop(*state, c.name);
    else
        CommandSe(*state, c.name);
    EXPECT_EQ(mixer().HasBuffer(kSlotEffect), c.plays);
}

// SkipMode alone does not cut se. SkipMode together with EFX_CUT stops se, but seloop still plays.
// seloop does keep the category filter.
INSTANTIATE_TEST_SUITE_P(
    SoundChannels, EffectCommand,
    testing::Values(EffectCommandCase{"SEH201", 2, false, false, false, false},
                    EffectCommandCase{"SEH201", 1, false, false, false, true},
                    EffectCommandCase{"seh001", 0, false, false, false, false},
                    EffectCommandCase{"SEH001", 2, false, false, false, true},
                    EffectCommandCase{"SE201", 2, false, false, false, true},  // no "SEH": not filtered
                    EffectCommandCase{"SEH9", 4, false, false, false, true},   // no category digit
                    EffectCommandCase{"SEH201", 2, false, false, true, false},
                    EffectCommandCase{" E0 ", -1, true, true, false, false},
                    EffectCommandCase{"E0", -1, true, false, false, true},
                    EffectCommandCase{"E0", -1, true, true, true, true}));  // seloop ignores skip

// --- The voice command ------------------------------------------------------------

TEST_F(SoundChannelsTest, TheVoiceCommandKeepsTheNameWithUnchangedPlayerNames) {
    // cv plays the voice and records it as lastVoice. It also appends the name with a trailing
    // space to the page list and adds a backlog line that starts with @.
    CommandCv(*state, "ABC");
    EXPECT_EQ(RateIn(kSlotVoice), kOggRates[0]);
    EXPECT_EQ(sound().lastVoice, "ABC");
    EXPECT_EQ(sound().pageVoiceList, "ABC ");
    EXPECT_EQ(BacklogLine(*state, 0), "@ABC");
}

TEST_F(SoundChannelsTest, TheVoiceCommandTakesTheXVariantWhenAPlayerNameChanged) {
    // With kNamesChangedValue set, cv tries the name with X appended first, and falls back to the
    // plain name when there is no X voice.
    state->vars.S(kNamesChangedValue) = 1;
    CommandCv(*state, "ABC");
    EXPECT_EQ(RateIn(kSlotVoice), kOggRates[1]);
    EXPECT_EQ(sound().lastVoice, "ABCX");
    EXPECT_EQ(BacklogLine(*state, 0), "@ABCX");
    CommandCv(*state, "DEF");  // no DEFX
    EXPECT_EQ(sound().lastVoice, "DEF");
    EXPECT_EQ(sound().pageVoiceList, "ABCX DEF ");
    EXPECT_EQ(BacklogLine(*state, 1), "@DEF");
}

TEST_F(SoundChannelsTest, TheVoiceCommandRecordsVoicesItDoesNotPlay) {
    // Neither a voice skipped in skip mode nor a missing voice plays, but both names are still
    // added to the page list and the backlog.
    state->run.SkipMode = 1;
    CommandCv(*state, "ABC");
    EXPECT_FALSE(mixer().HasBuffer(kSlotVoice));
    state->run.SkipMode = 0;
    CommandCv(*state, "MISSING");
    EXPECT_FALSE(mixer().HasBuffer(kSlotVoice));
    EXPECT_EQ(sound().pageVoiceList, "ABC MISSING ");
    EXPECT_EQ(BacklogLine(*state, 1), "@MISSING");
}

TEST_F(SoundChannelsTest, TheVoiceRecordsStayWithinTheirSizes) {
    const std::string longName(40, 'N');
    // lastVoice keeps at most 30 characters. The page list keeps the full 41-byte entry (name plus
    // space), grows only by whole entries, and never grows past kPageVoiceListBytes.
    CommandCv(*state, longName);
    EXPECT_EQ(sound().lastVoice, std::string(30, 'N'));
    for (int i = 0; i < 10; ++i) CommandCv(*state, longName);
    EXPECT_LE(sound().pageVoiceList.size(), kPageVoiceListBytes);
    EXPECT_EQ(sound().pageVoiceList.size() % (longName.size() + 1), 0u);  // whole names only
}

TEST_F(SoundChannelsTest, TheInlineVoiceTagPlaysAndRecordsWithoutABacklogMark) {
    // The inline tag plays and records like cv but closes no backlog line.
    InlineVoiceTag(*state, "DEF");
    EXPECT_TRUE(mixer().HasBuffer(kSlotVoice));
    EXPECT_EQ(sound().lastVoice, "DEF");
    EXPECT_EQ(sound().pageVoiceList, "DEF ");
    EXPECT_EQ(state->backlog.closedCount, 0);
}

// --- Music -------------------------------------------------------------------------

TEST_F(SoundChannelsTest, TheRingWrapsAtASegmentBoundaryToTheLoopStartAndItsPredictor) {
    // Capture records what the fake device renders, so the output can be checked second by second.
    platform.audio.StartCapture();
    Music(*state, 1);
    ASSERT_TRUE(mixer().HasBuffer(kSlotMusic));
    Tick(150);  // 8.25 s
    const auto& out = platform.audio.Captured();
    // The data ends after the third second; the loop replays seconds 2 and 3,
    // the second now starting from the loop predictor.
    const int expected[8] = {1024, 1024, 3072, 2048, 3072, 2048, 3072, 2048};
    // Each second is sampled at its middle, with a tolerance of 2.
    for (int s = 0; s < 8; ++s) EXPECT_NEAR(test::CapturedAt(out, s + 0.5), expected[s], 2) << "second " << s;
}

TEST_F(SoundChannelsTest, TheRingStaysFedWhileAMessageBoxKeepsTheEngineWaiting) {
    platform.audio.StartCapture();
    Music(*state, 1);
    // The player answers after 8.25 s; the engine thread waits all along.
    ScriptedMessageBox box(platform.clock, {{8250, MessageAnswer::Cancel}});
    EXPECT_EQ(AskWhileMusicPlays(*state, box, "q", "", MessageButtons::OkCancel), MessageAnswer::Cancel);
    EXPECT_EQ(platform.clock.NowMs(), 8250u);
    const auto& out = platform.audio.Captured();
    // Without refills the four-second ring would play its first fill again.
    const int expected[8] = {1024, 1024, 3072, 2048, 3072, 2048, 3072, 2048};
    for (int s = 0; s < 8; ++s) EXPECT_NEAR(test::CapturedAt(out, s + 0.5), expected[s], 2) << "second " << s;
}

TEST_F(SoundChannelsTest, PlayOnceSilencesTheStreamAfterItsEnd) {
    // A kPlayOnceValue of 1 asks for a single play, and starting the track moves it to 2.
    state->vars.S(kPlayOnceValue) = 1;
    platform.audio.StartCapture();
    Music(*state, 1);  // three seconds: the first fill already wraps
    EXPECT_EQ(state->vars.S(kPlayOnceValue), 2);
    Tick(100);
    const auto& out = platform.audio.Captured();
    EXPECT_NEAR(test::CapturedAt(out, 2.5), 3072, 2);
    // After its three seconds of data the stream plays silence instead of looping.
    EXPECT_EQ(test::CapturedAt(out, 3.5), 0);
    EXPECT_EQ(test::CapturedAt(out, 5.0), 0);
    EXPECT_TRUE(IsSlotPlaying(sound(), kSlotMusic));  // it goes on, silently
}

TEST_F(SoundChannelsTest, RequestingThePlayingTrackAgainDoesNotRestartIt) {
    Music(*state, 1);
    Tick(20);
    // Asking for the playing track leaves the cursor moving forward and only updates the track
    // variables. Track 0 stops the music and empties the slot.
    const std::size_t cursor = mixer().PlayCursor(kSlotMusic);
    ASSERT_GT(cursor, 0u);
    Music(*state, 1);
    EXPECT_GE(mixer().PlayCursor(kSlotMusic), cursor);
    EXPECT_EQ(state->vars.S(kRequestedTrackValue), 1);
    EXPECT_EQ(state->vars.S(kCurrentTrackValue), 1);
    Music(*state, 0);
    EXPECT_FALSE(mixer().HasBuffer(kSlotMusic));
    EXPECT_EQ(state->vars.S(kCurrentTrackValue), 0);
}

// -100 starts a fade and sets the current track to 0 at once. Each tick lowers the music slot by
// 100: after 29 ticks it reads -2901, and the thirtieth tick empties the slot. A later start uses
// the music volume again.
TEST_F(SoundChannelsTest, AFadeOfMinus100LowersOneDecibelATickAndStopsBelowMinus30) {
    Music(*state, 2);
    Music(*state, -100);
    EXPECT_EQ(state->vars.S(kCurrentTrackValue), 0);
    Tick(29);
    EXPECT_EQ(mixer().Volume(kSlotMusic), -2901);
    Tick();
    EXPECT_FALSE(mixer().HasBuffer(kSlotMusic));
    Music(*state, 0);  // already stopped: nothing more
    EXPECT_FALSE(mixer().HasBuffer(kSlotMusic));
    Music(*state, 2);  // a new start plays at the music volume again
    EXPECT_EQ(mixer().Volume(kSlotMusic), 0);
}

TEST_F(SoundChannelsTest, MusicSwitchedOffRemembersTheTrackForWhenItIsSwitchedOn) {
    // With BGM_ENA off the request is kept in kRequestedTrackValue, but nothing plays.
    // RestartMusic starts that track once music is switched on again.
    state->settings.BGM_ENA = 0;
    Music(*state, 5);
    EXPECT_FALSE(mixer().HasBuffer(kSlotMusic));
    EXPECT_EQ(state->vars.S(kRequestedTrackValue), 5);
    EXPECT_EQ(state->vars.S(kCurrentTrackValue), 0);
    state->settings.BGM_ENA = 1;
    RestartMusic(*state);
    EXPECT_TRUE(mixer().HasBuffer(kSlotMusic));
    EXPECT_EQ(sound().currentTrack, 5);
    EXPECT_EQ(state->vars.S(kRequestedTrackValue), 5);

    state->settings.BGM_ENA = 0;
    Music(*state, 2);  // a request while switched off stops what plays
    EXPECT_FALSE(mixer().HasBuffer(kSlotMusic));
}

TEST_F(SoundChannelsTest, AStartWhileNoWindowHasTheFocusWaitsForTheThirdTick) {
    // A start while ActiveWindow::Other has the focus is put off. Once the focus returns, the
    // third DeferredMusicTick call starts it.
    sound().activeWindow = ActiveWindow::Other;
    Music(*state, 2);
    EXPECT_FALSE(mixer().HasBuffer(kSlotMusic));
    sound().activeWindow = ActiveWindow::SettingsDialog;
    DeferredMusicTick(*state);
    DeferredMusicTick(*state);
    EXPECT_FALSE(mixer().HasBuffer(kSlotMusic));
    DeferredMusicTick(*state);
    EXPECT_TRUE(mixer().HasBuffer(kSlotMusic));
}

TEST_F(SoundChannelsTest, AMissingOrDamagedTrackPlaysNothing) {
    // Neither a missing track 9 nor the damaged M07 fills the slot, though track 9 is still
    // recorded as current. Later ticks must cope with the empty slot.
    Music(*state, 9);
    EXPECT_FALSE(mixer().HasBuffer(kSlotMusic));
    EXPECT_EQ(sound().currentTrack, 9);
    Music(*state, 7);
    EXPECT_FALSE(mixer().HasBuffer(kSlotMusic));
    Tick(5);
}

TEST_F(SoundChannelsTest, TheStreamTickKeepsTheMusicVolumeOnTheAnimationSound) {
    Music(*state, 2);
    // The animation sound starts at volume 0. The next tick sets both it and the music slot to
    // Vol3, and Vol2 does not apply to either.
    PlayAnimationSound(*state, test::DeltaStream(test::SegmentCodes({test::AbsoluteCode(512)}), 0, 0));
    EXPECT_EQ(mixer().Volume(kSlotAnimationSound), 0);
    state->settings.Vol2 = -600;
    state->settings.Vol3 = -300;
    Tick();
    EXPECT_EQ(mixer().Volume(kSlotMusic), -300);
    EXPECT_EQ(mixer().Volume(kSlotAnimationSound), -300);
}

TEST_F(SoundChannelsTest, AnimationStreamsNeedTwoChannels) {
    const auto codes = test::SegmentCodes({test::AbsoluteCode(1024), test::AbsoluteCode(1024)});
    // Going by the test name, the last DeltaStream argument sets the channel count. The mono
    // stream leaves the music slot empty, and the stereo one fills it.
    StreamAnimationSound(*state, test::DeltaStream(codes, 0, 0, 1000, 1));
    EXPECT_FALSE(mixer().HasBuffer(kSlotMusic));
    StreamAnimationSound(*state, test::DeltaStream(codes, 0, 0, 1000, 2));
    EXPECT_TRUE(mixer().HasBuffer(kSlotMusic));
}

TEST_F(SoundChannelsTest, StoppingAllChannelsEmptiesEverySlot) {
    Music(*state, 2);
    PlayByName(*state, "E2");
    PlayByName(*state, "DEF");
    StopAllChannels(*state);
    // After StopAllChannels, asking for the same track starts it again rather than treating it as
    // already playing.
    for (int slot = 0; slot < kSoundSlotCount; ++slot) EXPECT_FALSE(mixer().HasBuffer(slot)) << slot;
    Tick(3);
    Music(*state, 2);  // a loaded game's track starts again
    EXPECT_TRUE(mixer().HasBuffer(kSlotMusic));
}

// NullAudioDevice leaves output unavailable. Commands still record the voice name and the track,
// but nothing plays.
TEST(SoundChannelsWithoutDevice, CommandsRecordButPlayNothing) {
    test::TestPlatform platform;
    PlatformServices services = platform.Services();
    services.audio = NullAudioDevice::Instance();
    EngineState state(services);
    InitialiseSoundOutput(state);
    EXPECT_FALSE(state.sound.available);
    CommandCv(state, "ABC");
    CommandSe(state, "E0");
    Music(state, 3);
    PollSound(state);
    EXPECT_EQ(state.sound.lastVoice, "ABC");
    EXPECT_EQ(state.sound.currentTrack, 3);
    EXPECT_FALSE(IsVoiceOrEffectPlaying(state));
}

}  // namespace
}  // namespace vellum
