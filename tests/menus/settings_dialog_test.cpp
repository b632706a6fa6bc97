/*
 * Drives the settings dialog of a game already in play through the same caption-and-value lookups
 * a scripted dialog line uses, then checks three places: the settings store, the engine state and
 * the dialog's own view. SettingsDialogTest starts a short story, opens the dialog with
 * MakeSettingsDialog, and offers helpers that pick a tab and a control by caption, drag sliders
 * and read back stored values. SettingsDialogSoundTest adds sound archives so that music and voice
 * can be heard. The tests cover the immediate effect of each control, writes made only for real
 * changes and only once per drag, and the work left until Finish after the dialog closes.
 */
#include "menus/settings_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/engine_state.h"
#include "graphics/screen_mode.h"
#include "platform/ini/ini_settings_backend.h"
#include "platform/input_event.h"
#include "settings/settings_store.h"
#include "sound/ogg_voice.h"
#include "sound/sound_channels.h"
#include "sound/sound_test_game.h"
#include "support/played_game.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

using Kind = DialogAction::Kind;

// A two-page story for the fixture to start, so the engine is mid-play rather than idle when the
// dialog opens.
constexpr const char* kStory =
    "一ページ目。\n"
    "\\\n"
    "二ページ目。\n"
    "\\\n";

class SettingsDialogTest : public test::PlayedGameTest {
  protected:
    void SetUp() override {
        StartGame({{"main", kStory}}, "");
        PlayUntil(1000);  // the story runs, sound has started
    }

    // Builds a fresh dialog over the current state on each call and replaces any earlier one, so
    // loop tests can reopen it with other fonts or without the configuration screen. The fonts are
    // what the dialog offers as installed faces. The ASSERT inside this void helper returns only
    // from the helper, not from the calling test.
    void Open(bool hasConfigScreen = true,
              std::vector<std::string> fonts = {"IPA Pゴシック", "IPAゴシック", "IPA明朝"}) {
        dialog = MakeSettingsDialog(*state, std::move(fonts), hasConfigScreen);
        ASSERT_TRUE(dialog->view().open);
    }

    // What a scripted `dialog` line does: the tab first, then the control.
    void Line(const std::string& page, const std::string& caption, const std::string& value = "") {
        // ActionForLine fills why with the reason a lookup failed. The page is looked up with an
        // empty value so that it resolves to the tab. It must be acted on first, because the
        // control is then looked up in the view taken after the tab action.
        std::string why;
        auto tab = ActionForLine(dialog->view(), page, "", why);
        ASSERT_TRUE(tab) << why;
        dialog->Act(*tab);
        auto action = ActionForLine(dialog->view(), caption, value, why);
        ASSERT_TRUE(action) << why;
        dialog->Act(*action);
    }

    void Drag(int slider, int position, bool ongoing) {
        // A Number action at the slider's id carries the position. Ongoing true marks a step in
        // the middle of a drag and false marks the release, which the drag test shows is when the
        // store is written.
        DialogAction action = DialogAction::On(Kind::Number, slider, position);
        action.ongoing = ongoing;
        dialog->Act(action);
    }

    // Searches the current view by id. On a miss it records a non-fatal failure and returns a
    // default control held in a static, so the returned reference never dangles.
    const DialogControl& Shown(int id) {
        for (const DialogControl& control : dialog->view().controls)
            if (control.id == id) return control;
        ADD_FAILURE() << "no control " << id;
        static const DialogControl none;
        return none;
    }

    std::optional<std::string> Stored(const std::string& name) {
        // Reads straight from the platform's settings backend at the game's key path and section,
        // so it sees what was written, not the engine's copy. An empty result means the key was
        // never written.
        return platform->settings.ReadString(state->settings.keyPath, state->settings.section, name);
    }
    // Converts a UTF-8 name through the platform codec, the form in which font names are stored
    // and compared below.
    std::string Sjis(const std::string& utf8) { return platform->codec.FromUtf8(utf8).value(); }

    // Owned by the fixture; each Open replaces it.
    std::unique_ptr<Dialog> dialog;
};

// --- Every control writes its setting and changes the engine at once --------

struct ControlCase {
    const char* page;
    const char* caption;
    const char* value;
    // key is the name in the settings store and stored is its expected text there. value is what
    // the line hands the control, and it can differ from stored, as the negative colour sliders
    // and the pulled-back font sizes show.
    const char* key;
    const char* stored;
    std::function<int(EngineState&)> engine;  // the engine's value afterwards
    // What the engine lambda must return once the line has run.
    int expected;
};

TEST_F(SettingsDialogTest, EachControlWritesItsSettingAndChangesTheEngineAtOnce) {
    // The cases run in order against one open dialog, so each starts from the state the earlier
    // ones left. The three font-size cases work only because each value differs from the one
    // before it.
    const ControlCase cases[] = {
        {"システム設定", "スクリーンモード", "全画面", "SMode", "1",
         [](EngineState& s) { return s.settings.SMode; }, 1},
        {"システム設定", "グラフィック表示", "高速", "GMode", "1",
         [](EngineState& s) { return s.settings.GMode; }, 1},
        {"システム設定", "文字表示速度", "高速", "Delay", "1",
         [](EngineState& s) { return s.settings.Delay; }, 1},
        {"システム設定", "右クリック割り当て", "パニック", "RC_MODE", "4",
         [](EngineState& s) { return s.settings.RC_MODE; }, 4},
        {"システム設定", "ホイール割り当て", "バックログ", "WHEEL_MODE", "1",
         [](EngineState& s) { return s.settings.WHEEL_MODE; }, 1},
        {"システム設定", "Ctrl Shift", "Ctrl-オート Shift-スキップ", "CS_SWAP", "1",
         [](EngineState& s) { return s.settings.CS_SWAP; }, 1},
        {"システム設定", "未読でスキップ等を止める", "off", "Seen", "0",
         [](EngineState& s) { return s.settings.Seen; }, 0},
        {"システム設定", "選択時にスキップ等を解除", "off", "BreakonSelect", "0",
         [](EngineState& s) { return s.settings.BreakonSelect; }, 0},
        {"システム設定", "スキップ時、揺らし等を抑制", "off", "EFX_CUT", "0",
         [](EngineState& s) { return s.settings.EFX_CUT; }, 0},
        {"システム設定", "簡易設定を使わない", "on", "CONFIG_MODE", "1",
         [](EngineState& s) { return s.settings.CONFIG_MODE; }, 1},
        {"システム設定", "メモリ使用を節約する（推奨しません）", "on", "MemorySaveMode", "1",
         [](EngineState& s) { return s.settings.MemorySaveMode; }, 1},
        {"音設定", "ボイス", "off", "CV1", "0", [](EngineState& s) { return s.settings.CV1; }, 0},
        {"音設定", "効果音", "off", "SE_ENA", "0", [](EngineState& s) { return s.settings.SE_ENA; }, 0},
        {"音設定", "効果音3", "off", "SE2", "0", [](EngineState& s) { return s.settings.SE[2]; }, 0},
        {"音設定", "クリックで音声再生を止めない", "on", "CV_THROUGH", "1",
         [](EngineState& s) { return s.settings.CV_THROUGH; }, 1},
        // The check box and the slider share the caption; the number picks the slider.
        {"音設定", "BGM", "-1000", "Vol3", "-1000", [](EngineState& s) { return s.sound.volumes.music; },
         -2500},
        // The store keeps the slider's own position, not one rounded through the engine's unit.
        {"音設定", "効果音等", "-2001", "Vol2", "-2001",
         [](EngineState& s) { return s.sound.volumes.effect; }, -5002},
        {"テキスト設定", "太字", "on", "FONTBold", "1", [](EngineState& s) { return s.settings.FONTBold; },
         1},
        {"テキスト設定", "フォントサイズ", "20", "FONTSIZE", "20",
         [](EngineState& s) { return s.glyphs.pointSize; }, 20},
        // Typed sizes beyond the offered ones are pulled back before they are stored.
        {"テキスト設定", "フォントサイズ", "40", "FONTSIZE", "23",
         [](EngineState& s) { return s.glyphs.pointSize; }, 23},
        {"テキスト設定", "フォントサイズ", "5", "FONTSIZE", "18",
         [](EngineState& s) { return s.glyphs.pointSize; }, 18},
        {"テキスト設定", "フォント描画方法", "アンチ処理なし", "FONTAA", "1",
         [](EngineState& s) { return s.settings.FONTAA; }, 1},
        {"テキスト設定", "R", "-100", "TXBG_R", "100", [](EngineState& s) { return s.settings.TXBG_R; }, 100},
        {"テキスト設定", "透過", "-30", "TXBG_A", "30", [](EngineState& s) { return s.settings.TXBG_A; }, 30},
        {"シーン設定", "シーン選択2", "１番目を選ぶ", "GV07", "1",
         [](EngineState& s) { return s.vars.V(201); }, 1},
    };
    Open();
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " " + c.value);
        // Both asserts demand that the target differs beforehand, so a control that did nothing
        // cannot pass. For the same reason no case may aim at the current default or at a value an
        // earlier case left.
        ASSERT_NE(Stored(c.key), c.stored);
        ASSERT_NE(c.engine(*state), c.expected);
        Line(c.page, c.caption, c.value);
        EXPECT_EQ(Stored(c.key), c.stored);
        // In these cases slider volumes reach the engine at two and a half times the slider
        // position: -1000 gives -2500, and -2001 gives -5002 with the half dropped. The colour
        // sliders take negative positions and store their magnitude, so -100 becomes 100.
        EXPECT_EQ(c.engine(*state), c.expected);
    }
    // The scene case also shows through G(7) and settings.GV[7], not only through the V(201) its
    // lambda reads.
    EXPECT_EQ(state->vars.G(7), 1);
    EXPECT_EQ(state->settings.GV[7], 1);
    // 0x64 is 100, the red set by the TXBG_R case; the green and blue bytes are still zero.
    EXPECT_EQ(Shown(kColourSwatch).colour, 0x640000u);
    // The text cases set this flag and it stays set while the dialog is open; closing clears it,
    // as a later test shows.
    EXPECT_TRUE(state->settings.textStyleChanged);
}

TEST_F(SettingsDialogTest, AFontFromTheListIsStoredAndDrawsTheTextAtOnce) {
    Open();
    Line("テキスト設定", "フォント指定(※)", "IPA明朝");
    EXPECT_EQ(Stored("FontName"), Sjis("IPA明朝"));
    EXPECT_EQ(state->settings.FontName, Sjis("IPA明朝"));
    // The font layer reports the family it resolved, IPAMincho, rather than the label from the
    // list, which shows the new face is in use at once, before any close.
    EXPECT_EQ(platform->fonts.FaceFamily(), "IPAMincho");
}

TEST_F(SettingsDialogTest, TheFontListHoldsWhatTheCodePageCanNameWithTheCurrentFaceSelected) {
    struct Case {
        const char* current;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"IPA明朝", {"IPAゴシック", "IPA明朝", "Noto Sans CJK JP"}},
        // A face the system lacks is still the one the game asks for.
        {"ＭＳ ゴシック", {"ＭＳ ゴシック", "IPAゴシック", "IPA明朝", "Noto Sans CJK JP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        // The face is written into the store before Open, since the dialog is expected to show the
        // stored face when it is built.
        platform->settings.WriteString(state->settings.keyPath, state->settings.section, "FontName",
                                       Sjis(c.current));
        // The expected lists drop the Hangul-named face and the @-prefixed one, and keep the rest
        // in their given order. A stored face missing from the system list goes in front.
        Open(true, {"IPAゴシック", "IPA明朝", "Noto Sans CJK JP", "나눔고딕", "@IPAゴシック"});
        const DialogControl& list = Shown(kFontList);
        EXPECT_EQ(list.options, c.expected);
        ASSERT_GE(list.value, 0);
        // value must be a valid index into options and must name the stored face.
        EXPECT_EQ(list.options[std::size_t(list.value)], c.current);
    }
}

// --- Nothing is written without a change ---------------------------------------

TEST_F(SettingsDialogTest, OpeningAndClosingWithoutAChangeLeavesTheSettingsFileAsItWas) {
    // A file written by hand: any rewrite would change its spacing and drop the comment.
    test::TempDir config;
    // An INI backend in a temporary folder, using the platform's own codec and clock.
    IniSettingsBackend ini(config.path(), platform->codec, platform->clock);
    const std::string file = ini.FilePath(state->settings.keyPath);
    const std::string text =
        "; kept by hand\n"
        "[" +
        state->settings.section +
        "]\n"
        "SMode = 1\n"
        "FONTSIZE=21\n"
        "Vol1 = -1201\n"
        "TXBG_R=12\n"
        "BGM_ENA=1\n";
    test::WriteText(file, text);
    // The engine now writes through the INI backend. ReadAllSettings loads the hand-written
    // values, so the dialog opens showing them.
    state->platform.settingsBackend = ini;
    ReadAllSettings(state->settings, ini, state->definition);
    ASSERT_FALSE(IsFullScreen(*state));  // this run plays in a window, as --window asks

    Open();
    // The player sets what is already shown and drags a slider back to where it was.
    Line("音設定", "BGM", "on");
    // The drag passes through another value and returns to -1201, which is Vol1 in the file, so
    // only the release is compared with what is stored.
    Drag(kVoiceSlider, -500, true);
    Drag(kVoiceSlider, -1201, false);
    Line("テキスト設定", "フォントサイズ", "21");
    // SMode is already 1 in the file, so choosing full screen leaves nothing to store, even though
    // this run is windowed.
    Line("システム設定", "スクリーンモード", "全画面");
    // The close button is looked up like any other control; Finish then carries out what closing
    // requires.
    Line("システム設定", "閉じる");
    ASSERT_TRUE(dialog->closed());
    dialog->Finish();

    // Byte-for-byte equality: the spacing, the comment and the key order all survive, so no write
    // happened at all.
    EXPECT_EQ(test::ReadText(file), text);
    // The display is not switched either, because the choice matched the stored value.
    EXPECT_FALSE(IsFullScreen(*state));
    EXPECT_EQ(state->settings.SMode, 1);
}

TEST_F(SettingsDialogTest, ADragChangesTheEngineAtEachStepAndWritesOnceWhenItEnds) {
    Open();
    // writeBatches counts batches written to the store, so the test measures write operations, not
    // keys.
    const int writesBefore = platform->settings.writeBatches;
    for (int position : {-100, -600, -1200}) {
        Drag(kMusicSlider, position, true);
        // Each step reaches the engine through EngineVolume and the view through the slider value
        // before anything is written.
        EXPECT_EQ(state->sound.volumes.music, EngineVolume(position));
        EXPECT_EQ(Shown(kMusicSlider).value, position);
    }
    EXPECT_EQ(platform->settings.writeBatches, writesBefore);
    EXPECT_FALSE(Stored("Vol3"));
    Drag(kMusicSlider, -1200, false);
    // The release at the position already shown still writes once, because the store lacked Vol3
    // and so differed from the slider.
    EXPECT_EQ(platform->settings.writeBatches, writesBefore + 1);
    EXPECT_EQ(Stored("Vol3"), "-1200");
}

TEST_F(SettingsDialogTest, TheMasterSliderSetsTheMixerWithoutStoringAnything) {
    Open();
    const int writesBefore = platform->settings.writeBatches;
    Line("音設定", "全体音量", "-400");
    // -400 reaches the mixer as -1000, the same two-and-a-half factor as the other sliders, yet no
    // batch is written.
    EXPECT_EQ(state->sound.mixer.MasterVolume(), -1000);
    EXPECT_EQ(platform->settings.writeBatches, writesBefore);
}

// --- Sound ---------------------------------------------------------------------

class SettingsDialogSoundTest : public SettingsDialogTest {
  protected:
    void SetUp() override {
        SettingsDialogTest::SetUp();
        // Each track is built from a single absolute code at its own level, so the two music
        // tracks hold different data.
        const auto track = [](int level) {
            return test::DeltaStream(test::SegmentCodes({test::AbsoluteCode(level)}), 0, std::int16_t(level));
        };
        // Two music tracks and one voice sample are added to their archives before open makes them
        // available to the state.
        sounds.add("vx_bgm.vlm", "M01", track(512));
        sounds.add("vx_bgm.vlm", "M02", track(1024));
        sounds.add("vx_ogg1.vlm", "SAMPLECV", EncodeOggVorbis(test::SineWave(2000, 1, 8000), 1, 8000));
        sounds.open(*state, platform->files);
        // Without a working sound system the music and voice checks below would prove nothing, so
        // setup stops here.
        ASSERT_TRUE(state->sound.available);
    }
    test::SoundGame sounds;
};

TEST_F(SettingsDialogSoundTest, TheMusicBoxStopsTheMusicAndRestartsTheTrackLastRequested) {
    // Track 1 is already in the music slot before the dialog opens.
    Music(*state, 1);
    ASSERT_TRUE(state->sound.mixer.HasBuffer(kSlotMusic));
    Open();
    Line("音設定", "BGM", "off");
    EXPECT_EQ(Stored("BGM_ENA"), "0");
    EXPECT_FALSE(state->sound.mixer.HasBuffer(kSlotMusic));
    // Turning music off empties the slot and resets the current track to 0.
    EXPECT_EQ(state->sound.currentTrack, 0);

    Music(*state, 2);  // the story asks for another track while the music is off
    // The request is taken, but nothing plays while music is off.
    EXPECT_FALSE(state->sound.mixer.HasBuffer(kSlotMusic));
    Line("音設定", "BGM", "on");
    EXPECT_EQ(Stored("BGM_ENA"), "1");
    // Turning music back on plays the last track requested, 2, not the one that was stopped.
    EXPECT_EQ(state->sound.currentTrack, 2);
    EXPECT_TRUE(state->sound.mixer.HasBuffer(kSlotMusic));
}

TEST_F(SettingsDialogSoundTest, TheVoiceButtonPlaysTheSampleAndItsSliderSetsTheVolumeAtOnce) {
    Open();
    // With no value, the line presses the voice button, which plays the sample in the voice slot.
    Line("音設定", "ボイス");
    ASSERT_TRUE(state->sound.mixer.HasBuffer(kSlotVoice));
    Line("音設定", "ボイス", "-1200");
    EXPECT_EQ(Stored("Vol1"), "-1200");
    // The slider at -1200 stores -1200, while the engine and the mixer take -3000, two and a half
    // times the position, at once.
    EXPECT_EQ(state->settings.Vol1, -3000);
    EXPECT_EQ(state->sound.mixer.Volume(kSlotVoice), -3000);
    EXPECT_FALSE(Stored("CV1").has_value());  // the voice check box is left alone
}

// --- The window colour -----------------------------------------------------------

TEST_F(SettingsDialogTest, DefaultPutsBackTheGamesWindowColourInTheStoreAndTheSwatch) {
    GameDefinition& d = state->definition;
    // The game's own window colour: 40, 80 and 120 are 0x28, 0x50 and 0x78, which is why the
    // swatch reads 0x285078.
    d.TXW_COLOR_R = 40, d.TXW_COLOR_G = 80, d.TXW_COLOR_B = 120, d.TXW_ALPHA = 200;
    // Settings are read again with the changed definition, so the dialog opens with the game's
    // colour.
    ReadAllSettings(state->settings, platform->settings, d);
    Open();
    ASSERT_EQ(Shown(kColourSwatch).colour, 0x285078u);
    Line("テキスト設定", "R", "-10");
    Line("テキスト設定", "透過", "-50");
    // Red at -10 makes the top byte 0x0A; the opacity change does not appear in the swatch colour.
    ASSERT_EQ(Shown(kColourSwatch).colour, 0x0A5078u);

    Line("テキスト設定", "Default");
    EXPECT_EQ(Stored("TXBG_R"), "40");
    EXPECT_EQ(Stored("TXBG_A"), "200");
    EXPECT_EQ(state->settings.TXBG_R, 40);
    EXPECT_EQ(state->settings.TXBG_A, 200);
    EXPECT_EQ(Shown(kColourSwatch).colour, 0x285078u);
    // The sliders show the restored values negated, since they take negative positions for
    // positive settings.
    EXPECT_EQ(Shown(kRedSlider).value, -40);
    EXPECT_EQ(Shown(kOpacitySlider).value, -200);
}

// --- Closing ------------------------------------------------------------------------

TEST_F(SettingsDialogTest, ClosingAfterFullScreenWasChosenSwitchesTheDisplay) {
    Open();
    Line("システム設定", "スクリーンモード", "全画面");
    EXPECT_FALSE(IsFullScreen(*state));  // only once the dialog is gone
    // Escape closes the dialog too.
    dialog->Key(kKeyEscape);
    ASSERT_TRUE(dialog->closed());
    // The display switch happens in Finish after the close, not when the option is picked.
    dialog->Finish();
    EXPECT_TRUE(IsFullScreen(*state));
    EXPECT_EQ(state->screen.SMode, kScreenExclusive);
    EXPECT_EQ(Stored("SMode"), "1");
}

TEST_F(SettingsDialogTest, ClosingAfterTheTextLookChangedRebuildsItOnce) {
    Open();
    // Moving G marks the text look as changed.
    Line("テキスト設定", "G", "-90");
    ASSERT_TRUE(state->settings.textStyleChanged);
    Line("テキスト設定", "閉じる");
    // Finish rebuilds the text look once and clears the flag; run.Busy is expected to be false
    // afterwards.
    dialog->Finish();
    EXPECT_FALSE(state->settings.textStyleChanged);
    EXPECT_FALSE(state->run.Busy);
}

TEST_F(SettingsDialogTest, TheConfigModeBoxShowsOnlyWithTheGamesOwnConfigurationScreen) {
    for (bool hasConfigScreen : {true, false}) {
        Open(hasConfigScreen);
        std::string why;
        // ActionForLine yields no action when no control carries the caption, so has_value tells
        // whether the box is shown.
        EXPECT_EQ(ActionForLine(dialog->view(), "簡易設定を使わない", "on", why).has_value(),
                  hasConfigScreen);
    }
}

}  // namespace
}  // namespace vellum
