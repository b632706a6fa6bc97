// The demo game end to end: generated, built with build-game as `make demo`
// does, and played headless through scripted clicks.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>

#include "../tools/built_game.h"
#include "core/engine_state.h"
#include "core/main_window.h"
#include "core/play_modes.h"
#include "core/screen_stack.h"
#include "demo_game_support.h"
#include "graphics/picture_loader.h"
#include "graphics/recording_display.h"
#include "graphics/surface.h"
#include "menus/dialog_slot.h"
#include "platform/posix/iconv_text_codec.h"
#include "resources/script_text.h"
#include "save/save_game.h"
#include "script/script_flow.h"
#include "script/system_values.h"
#include "sound/ogg_voice.h"
#include "sound/wady.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;
using test::RunCommand;

// Just enough JSON to tell a well-formed dump from a broken one, and to list
// the members of the top-level object.
class JsonChecker {
  public:
    explicit JsonChecker(std::string text) : text_(std::move(text)) {}

    bool Parse(std::vector<std::string>& topLevelKeys) {
        keys_ = &topLevelKeys;
        return value(0) && (SkipBlanks(), pos_ == text_.size());
    }

  private:
    void SkipBlanks() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    bool Literal(const char* word) {
        const std::string w(word);
        if (text_.compare(pos_, w.size(), w) != 0) return false;
        pos_ += w.size();
        return true;
    }
    bool string(std::string* out) {
        if (text_[pos_] != '"') return false;
        for (++pos_; pos_ < text_.size(); ++pos_) {
            const char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c == '\\') {
                if (++pos_ >= text_.size()) return false;
                if (text_[pos_] == 'u') {
                    if (pos_ + 4 >= text_.size()) return false;
                    for (int i = 1; i <= 4; ++i)
                        if (!std::isxdigit(static_cast<unsigned char>(text_[pos_ + i]))) return false;
                    pos_ += 4;
                } else if (std::string("\"\\/bfnrt").find(text_[pos_]) == std::string::npos) {
                    return false;
                }
                if (out) out->push_back('?');
            } else if (out) {
                out->push_back(c);
            }
        }
        return false;
    }
    bool number() {
        const std::size_t start = pos_;
        if (text_[pos_] == '-') ++pos_;
        while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) ||
                                       std::string(".eE+-").find(text_[pos_]) != std::string::npos))
            ++pos_;
        return pos_ > start && std::isdigit(static_cast<unsigned char>(text_[pos_ - 1]));
    }
    template <typename Item>
    bool Sequence(char close, Item item) {
        ++pos_;
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == close) return ++pos_, true;
        while (true) {
            if (!item()) return false;
            SkipBlanks();
            if (pos_ >= text_.size()) return false;
            if (text_[pos_] == close) return ++pos_, true;
            if (text_[pos_++] != ',') return false;
            SkipBlanks();
        }
    }
    bool value(int depth) {
        SkipBlanks();
        if (pos_ >= text_.size() || depth > 64) return false;
        switch (text_[pos_]) {
            case '{':
                return Sequence('}', [&] {
                    std::string key;
                    if (pos_ >= text_.size() || !string(depth == 0 ? &key : nullptr)) return false;
                    if (depth == 0) keys_->push_back(key);
                    SkipBlanks();
                    if (pos_ >= text_.size() || text_[pos_++] != ':') return false;
                    return value(depth + 1);
                });
            case '[':
                return Sequence(']', [&] { return value(depth + 1); });
            case '"':
                return string(nullptr);
            case 't':
                return Literal("true");
            case 'f':
                return Literal("false");
            case 'n':
                return Literal("null");
            default:
                return number();
        }
    }

    std::string text_;
    std::size_t pos_ = 0;
    std::vector<std::string>* keys_ = nullptr;
};

TEST_F(DemoGame, BuildsTheFullArchiveSet) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(
        test::MemberNames(members("vx_data.vlm", ArchiveLayout::Script)),
        (Names{"CREDITS",     "EFFECT",    "K_MAPDEMO", "K_SCENE1",     "K_SCENE2", "K_SCENE3", "K_TOWN",
               "MAIN",        "MAP",       "MAPCTRL",   "MAPDEMO",      "SCENE1",   "SCENE2",   "SCENE3",
               "SELTREE",     "STAFFROLL", "STITLE",    "SYS_FLASHBAK", "TOWN",     "TOWNMAP",  "TREE_LEAVE",
               "TREE_MEMORY", "TREE_ROOM", "TREE_SKY",  "VIEW",         "_BGSET",   "_CONFIG",  "_SPRSET"}));
    EXPECT_EQ(
        test::MemberNames(members("vx_gra.vlm")),
        (Names{"AMAP",         "AMAPLIT",      "ANIGHT2",    "ANIGHT3",      "ANIGHTSKY",     "AROOM",
               "ASKY",         "ATITLE",       "BAKANE",     "BSORA",        "CFG_BASE",      "CFG_BASE_LIT",
               "CFG_KNOB",     "FXSTAR_000",   "FXSTAR_001", "FXSTAR_002",   "FXSTAR_003",    "FXSTAR_004",
               "FXSTAR_005",   "FXSTAR_006",   "FXSTAR_007", "GAL_CG1",      "GAL_CG1_LIT",   "GAL_CG2",
               "GAL_CG2_LIT",  "GAL_DIGITS",   "GAL_LOCK",   "GAL_SCENE",    "GAL_SCENE_LIT", "HIZUKE01",
               "HIZUKE02",     "MAP01",        "MPI_011",    "MPI_012",      "MPI_021",       "MPI_022",
               "MPI_031",      "MPI_032",      "NP01",       "NP02",         "PMOON",         "SS_KAISO",
               "SS_KAISO2",    "SS_KAISO_P",   "SYS_AUTO",   "SYS_AUTOBAR",  "SYS_BL_BAR",    "SYS_BL_CUR",
               "SYS_BL_DOWN1", "SYS_BL_DOWN2", "SYS_BL_UP1", "SYS_BL_UP2",   "SYS_BL_VR1",    "SYS_BL_VR2",
               "SYS_CLICKW",   "SYS_NP",       "SYS_QBTN1",  "SYS_QBTN1_OM", "SYS_QBTN1_ON",  "SYS_SW",
               "SYS_SW2",      "SYS_SWW",      "SYS_SWW2",   "SYS_TW",       "SYS_TW1",       "TREE1A",
               "TREE1B",       "TREE2A",       "TREE2B",     "TREE3A",       "TREE3B",        "TREELV1",
               "TREE_BASE"}));
    EXPECT_EQ(test::MemberNames(members("vx_gjp.vlm")), (Names{"ANIGHT"}));
    EXPECT_EQ(test::MemberNames(members("vx_se0.vlm")),
              (Names{"SE_BELL", "SE_CHIME", "SE_DOOR", "SSE01", "SSE02", "SSE05", "SSE06", "SSE09", "SSE101",
                     "SSE102", "SSE103", "SSE111", "SSE112", "SSE113"}));
    EXPECT_EQ(test::MemberNames(members("vx_se2.vlm")), (Names{"SE_WIND"}));
    EXPECT_EQ(test::MemberNames(members("vx_anim.vlm")), (Names{"OPENING"}));
    EXPECT_EQ(test::MemberNames(members("vx_bgm.vlm")), (Names{"M01", "M02", "M11"}));
    EXPECT_EQ(test::MemberNames(members("vx_ogg1.vlm")),
              (Names{"SAMPLECV", "V_AKANE01", "V_AKANE01X", "V_AKANE02", "V_SORA01", "V_SORA02"}));
    EXPECT_TRUE(std::filesystem::is_regular_file(game() + "/movies/INTRO.mpg")) << "the shop's film";
}

TEST_F(DemoGame, ScriptsAreStoredExactlyAsWritten) {
    IconvTextCodec codec;
    const std::string sources = std::string(VELLUM_SOURCE_DIR) + "/games/demo/scripts/";
    for (const auto& [name, stored] : members("vx_data.vlm", ArchiveLayout::Script)) {
        std::string file = name;
        for (char& c : file) c = char(std::tolower(static_cast<unsigned char>(c)));
        ScriptTextError error;
        EXPECT_EQ(DecodeScriptText(stored, codec, error), test::ReadText(sources + file + ".txt")) << name;
    }
}

// The system pictures in the forms the text window reads them: stacked
// colour over alpha, or frames side by side; characters colour beside mask.
TEST_F(DemoGame, PicturesHaveTheSizesTheirUsersExpect) {
    struct Expected {
        const char* name;
        int width, height;
    };
    const Members pictures = members("vx_gra.vlm");
    for (const Expected& e : {Expected{"SYS_TW", 784, 304},
                              Expected{"SYS_TW1", 784, 152},
                              Expected{"SYS_NP", 200, 80},
                              Expected{"NP01", 200, 80},
                              Expected{"SYS_CLICKW", 24 * 8, 48},
                              Expected{"BAKANE", 600, 560},
                              Expected{"ASKY", 800, 600},
                              Expected{"PMOON", 220, 110},
                              Expected{"SYS_QBTN1", 56 * 12, 40},
                              Expected{"SYS_QBTN1_OM", 56 * 12, 40},
                              Expected{"SYS_QBTN1_ON", 56 * 12, 40},
                              Expected{"SYS_AUTOBAR", 32, 96},
                              Expected{"SYS_AUTO", 24, 12},
                              Expected{"SYS_SW", 360, 88},
                              Expected{"SYS_SWW2", 560, 88},
                              Expected{"AMAP", 800, 600},
                              Expected{"AMAPLIT", 800, 600},
                              Expected{"TREE1A", 260, 84},
                              Expected{"TREE_BASE", 800, 592},
                              Expected{"MAP01", 800, 600},
                              Expected{"MPI_011", 112, 56},
                              Expected{"HIZUKE01", 192, 80},
                              Expected{"GAL_CG1", 800, 600},
                              Expected{"GAL_LOCK", 400, 150},
                              Expected{"GAL_DIGITS", 32, 240},
                              Expected{"SS_KAISO", 800, 600},
                              Expected{"SS_KAISO2", 800, 600},
                              Expected{"SS_KAISO_P", 56, 464},
                              Expected{"FXSTAR_000", 1600, 600}}) {
        Surface picture;
        ASSERT_TRUE(DecodePicture(pictures.at(e.name), false, picture)) << e.name;
        EXPECT_EQ(picture.width(), e.width) << e.name;
        EXPECT_EQ(picture.height(), e.height) << e.name;
    }
    Surface night;
    ASSERT_TRUE(DecodePicture(members("vx_gjp.vlm").at("ANIGHT"), true, night));
    EXPECT_EQ(night.width(), 800);
    EXPECT_EQ(night.height(), 600);

    // A character's mask is white where the figure is and black around it.
    Surface akane;
    ASSERT_TRUE(DecodePicture(pictures.at("BAKANE"), false, akane));
    EXPECT_EQ(akane.row(300)[(300 + 150) * 3], 255);
    EXPECT_EQ(akane.row(5)[(300 + 5) * 3], 0);
}

TEST_F(DemoGame, MusicLoopsPastItsIntroAndSoundsDecode) {
    for (const auto& [name, track] : members("vx_bgm.vlm")) {
        const auto header = ReadWadyHeader(track);
        ASSERT_TRUE(header) << name;
        EXPECT_GT(header->loopStart, 0u) << name << " loops back past its first bars";
        EXPECT_TRUE(OpenWadyStream(track)) << name;
    }
    for (const char* archive : {"vx_se0.vlm", "vx_se2.vlm"})
        for (const auto& [name, effect] : members(archive)) EXPECT_TRUE(DecodeWadyBlockFile(effect)) << name;
    for (const auto& [name, voice] : members("vx_ogg1.vlm")) EXPECT_TRUE(DecodeOggVoice(voice)) << name;
}

TEST_F(DemoGame, PlaysHeadlessThroughScriptedClicks) {
    test::TempDir run;
    std::string input = "# click through the first pages\n";
    for (int ms = 1500; ms <= 9000; ms += 1500) input += std::to_string(ms) + " click 400 500\n";
    input += "5000 dump " + run.File("mid.json") + "\n";
    test::WriteText(run.File("input.txt"), input);
    auto result =
        RunCommand({VELLUM_BIN, "--headless", "--input", run.File("input.txt"), "--run-for", "10000",
                    "--dump-state", run.File("end.json"), "--screenshot", run.File("end.png"), "--config-dir",
                    run.File("config"), "--save-dir", run.File("save"), game()});
    ASSERT_EQ(result.exitCode, 0) << result.output;

    for (const char* dump : {"mid.json", "end.json"}) {
        std::vector<std::string> keys;
        ASSERT_TRUE(JsonChecker(test::ReadText(run.File(dump))).Parse(keys)) << dump;
        for (const char* key :
             {"script", "position", "text_page", "background", "music_track", "window_shown"})
            EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << dump << " lacks " << key;
    }
    // An 800x600 PNG: the signature, then the IHDR chunk's big-endian size.
    const std::string png = test::ReadText(run.File("end.png"));
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto be32 = [&](std::size_t at) {
        return (std::uint32_t(std::uint8_t(png[at])) << 24) |
               (std::uint32_t(std::uint8_t(png[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t(png[at + 2])) << 8) | std::uint32_t(std::uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 800u);
    EXPECT_EQ(be32(20), 600u);
}

TEST(JsonCheckerSelfTest, TellsWellFormedFromBroken) {
    std::vector<std::string> keys;
    EXPECT_TRUE(JsonChecker(R"({"a": [1, -2.5e3, "x\"y"], "b": {"c": null}, "d": true})").Parse(keys));
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "d"}));
    for (const char* broken : {R"({"a": 1,})", R"({"a" 1})", R"([1, 2)", R"({"a": "unterminated})", "{} x"}) {
        keys.clear();
        EXPECT_FALSE(JsonChecker(broken).Parse(keys)) << broken;
    }
}

}  // namespace
}  // namespace vellum

namespace vellum {
namespace {

// Five clicks take the title and the opening into the first scene, where
// Akane speaks with the window open over the sky.
TEST_F(DemoGame, ReachesTheFirstSceneWithTheSpeakerShown) {
    test::TempDir run;
    std::string input;
    for (int ms : {3500, 6000, 9000, 12500, 15000}) input += std::to_string(ms) + " click 400 300\n";
    input += "4000 key enter\n";  // the name entry keeps the default names
    test::WriteText(run.File("input.txt"), input);
    auto result = RunCommand({VELLUM_BIN, "--headless", "--input", run.File("input.txt"), "--run-for",
                              "18000", "--dump-state", run.File("end.json"), "--config-dir",
                              run.File("config"), "--save-dir", run.File("save"), game()});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string dump = test::ReadText(run.File("end.json"));
    for (const char* expected :
         {"\"script\": \"SCENE1\"", "\"background\": \"ASKY\"", "\"window_shown\": true",
          "\"text_page\": [\"茜\", \"「じゃあ、いっしょに見に行こうか」\"", "\"music_track\": 1"})
        EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;
    EXPECT_NE(dump.find("BAKANE"), std::string::npos) << dump;
}

// The title plays track 1 and waits: a load there starts the saved track
// again from its beginning, though the same track was playing.
TEST_F(DemoGame, ALoadStartsTheSavedMusicFromItsBeginning) {
    test::TempDir saves;
    test::TestPlatform platform;
    auto state = platform.MakeState();
    state->launch.gameDirectory = game();
    state->launch.saveDirectory = saves.path();
    FormCreate(*state);
    RunMessageLoop(*state, 6000);
    const SaveRequest quiet{.quiet = true, .comment = {}};
    ASSERT_TRUE(SaveGame(*state, 1, quiet));
    ASSERT_EQ(state->sound.currentTrack, 1);
    ASSERT_TRUE(state->sound.music.decoder);
    const std::size_t savedAt = state->sound.music.decoder->position;
    RunMessageLoop(*state, 12000);
    ASSERT_GT(state->sound.music.decoder->position, savedAt);
    ASSERT_TRUE(LoadGame(*state, 1, true));
    EXPECT_EQ(state->sound.currentTrack, 1);
    ASSERT_TRUE(state->sound.music.decoder);
    EXPECT_LT(state->sound.music.decoder->position, savedAt);
}

// The player leaves the story for the title through the menus: the question,
// then yes.
TEST_F(DemoGame, TheMenusLeadBackToTheTitle) {
    test::TempDir run;
    test::WriteText(run.File("input.txt"),
                    "3500 click 400 300\n4000 key enter\n5000 menu タイトルへ戻る\n5500 screenshot " +
                        run.File("asking.png") + "\n5600 dump " + run.File("asking.json") +
                        "\n6000 move 320 200\n6100 click 320 200\n");
    auto result = RunCommand({VELLUM_BIN, "--headless", "--input", run.File("input.txt"), "--run-for", "8000",
                              "--dump-state", run.File("end.json"), "--config-dir", run.File("config"),
                              "--save-dir", run.File("save"), game()});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string asking = test::ReadText(run.File("asking.json"));
    EXPECT_NE(asking.find("\"script\": \"SCENE1\""), std::string::npos) << asking;
    EXPECT_NE(asking.find("\"dialog\": \"タイトルへ戻りますか？\""), std::string::npos) << asking;
    const std::string end = test::ReadText(run.File("end.json"));
    EXPECT_NE(end.find("\"script\": \"STITLE\""), std::string::npos) << end;
    EXPECT_NE(end.find("\"dialog\": \"\""), std::string::npos) << end;
}

}  // namespace
}  // namespace vellum

namespace vellum {
namespace {

// Held Ctrl skips the opening pages, which carry no read mark, and stops at
// the first marked page the player has never read.
TEST_F(DemoGame, SkippingStopsAtThePageNeverReadBefore) {
    test::TempDir run;
    test::WriteText(run.File("input.txt"), "3000 click 400 300\n3500 key enter\n4000 keydown ctrl\n");
    auto result = RunCommand({VELLUM_BIN, "--headless", "--input", run.File("input.txt"), "--run-for",
                              "20000", "--dump-state", run.File("end.json"), "--config-dir",
                              run.File("config"), "--save-dir", run.File("save"), game()});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string dump = test::ReadText(run.File("end.json"));
    for (const char* expected : {"\"script\": \"SCENE1\"", "\"skip_mode\": 0", "\"read_marks\": [101]",
                                 "Ctrlを押している間は、読んだ文を飛ばします。"})
        EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;
}

}  // namespace
}  // namespace vellum

namespace vellum {
namespace {

// The player names the protagonist at the start of the story, saves into
// slot 3 with a comment through the save dialog, reads on, and loads the
// slot back through the load dialog.
TEST_F(DemoGame, NamesSavesAndLoadsThroughTheDialogs) {
    test::TempDir run;
    test::WriteText(run.File("input.txt"),
                    "3500 click 400 300\n"
                    "4000 dump " +
                        run.File("naming.json") +
                        "\n"
                        "4100 dialog 名前 ハルカ\n"
                        "4200 dialog ＯＫ\n"
                        "9100 key s\n"
                        "9400 dialog スロット 03\n"
                        "9500 dialog ユーザーコメント 朝の空\n"
                        "9600 dialog セーブ\n"
                        "10000 click 400 300\n"
                        "11900 dump " +
                        run.File("named.json") +
                        "\n"
                        "12000 click 400 300\n"
                        "15000 click 400 300\n"
                        "17500 key l\n"
                        "17700 dialog スロット 03\n"
                        "17800 dialog ロード\n");
    auto result = RunCommand({VELLUM_BIN, "--headless", "--input", run.File("input.txt"), "--run-for",
                              "20000", "--dump-state", run.File("end.json"), "--config-dir",
                              run.File("config"), "--save-dir", run.File("save"), game()});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string naming = test::ReadText(run.File("naming.json"));
    EXPECT_NE(naming.find("\"dialog\": \"名前の変更\""), std::string::npos) << naming;
    const std::string named = test::ReadText(run.File("named.json"));
    EXPECT_NE(named.find("「おはよう、ハルカ！　今日はいい天気だね」"), std::string::npos) << named;

    auto show = RunCommand({VELLUM_TOOL_BIN, "save", "show", run.File("save/save/save03.dat")});
    ASSERT_EQ(show.exitCode, 0) << show.output;
    EXPECT_NE(show.output.find("\"comment\": \"朝の空\""), std::string::npos) << show.output;
    const std::string end = test::ReadText(run.File("end.json"));
    for (const char* expected : {"\"dialog\": \"\"", "朝の空は、どこまでも青く澄んでいた。", "\"ハルカ\""})
        EXPECT_NE(end.find(expected), std::string::npos) << expected << "\n" << end;
}

}  // namespace
}  // namespace vellum

namespace vellum {
namespace {

// On Akane's third page: the wheel shows her first page again and Right goes
// back; Backspace opens the log over the darkened stage and closes it.
TEST_F(DemoGame, ThePageReviewAndTheBacklogShowWhatWasReadAndGiveTheStoryBack) {
    test::TempDir saves;
    std::string input = ToAkanesThirdPage();
    input += "18000 wheel up\n19000 key right\n20000 key backspace\n21000 key backspace\n";
    test::TestPlatform platform(input);
    auto state = StartDemo(platform, saves, game());

    RunMessageLoop(*state, 17900);
    ASSERT_EQ(PageRow(platform, *state, 1), "「じゃあ、いっしょに見に行こうか」");
    RunMessageLoop(*state, 18500);
    EXPECT_EQ(state->run.RunMode, kRunPageReview);
    // The story waits inside its page (〓), which is not recorded yet: the newest record is
    // Sora's page, and the review opens one before it.
    EXPECT_EQ(PageRow(platform, *state, 0), "茜");
    EXPECT_EQ(PageRow(platform, *state, 1), "「おはよう、ユウ！　今日はいい天気だね」");
    EXPECT_TRUE(state->run.MenuLock);
    RunMessageLoop(*state, 19500);
    EXPECT_EQ(state->run.RunMode, kRunScript) << "Right past the newest page leaves the review";
    EXPECT_EQ(PageRow(platform, *state, 1), "「じゃあ、いっしょに見に行こうか」");
    EXPECT_FALSE(state->run.MenuLock);

    RunMessageLoop(*state, 19950);
    const std::vector<std::uint8_t> before = Frame(platform.display.LastFrame());
    RunMessageLoop(*state, 20500);
    ASSERT_TRUE(state->run.BacklogOpen);
    const PixelView open = platform.display.LastFrame();
    // Above the log text the stage shows at 40/256 of its brightness.
    const std::uint8_t* stage = state->surfaces.Stage.row(10) + 10 * 3;
    EXPECT_EQ(open.pixels[std::size_t(10 * open.stride + 10 * 3)], stage[0] * 40 / 256);
    RunMessageLoop(*state, 21500);
    EXPECT_FALSE(state->run.BacklogOpen);
    EXPECT_TRUE(SameOutsideClickIcon(before, platform.display.LastFrame())) << "the story is back as it was";
}

// With the right button set to the panic picture, a right click shows the
// game's panic.bmp and silences the sound; any click takes it away.
TEST_F(DemoGame, ThePanicPictureCoversTheGameUntilTheNextClick) {
    test::TempDir saves;
    std::string input = ToAkanesThirdPage();
    input += "18000 click 400 300 right\n19000 click 400 300 left\n";
    test::TestPlatform platform(input);
    auto state = StartDemo(platform, saves, game());
    RunMessageLoop(*state, 17000);
    state->input.RC_MODE = 4;  // the settings' パニック
    RunMessageLoop(*state, 18500);
    ASSERT_TRUE(state->backlog.panic.shown);
    EXPECT_TRUE(state->sound.muted);
    const PixelView shown = platform.display.LastFrame();
    const std::uint8_t* p = shown.pixels + 30 * shown.stride + 10 * 3;
    EXPECT_EQ(p[0], 255) << "the white sheet of the picture";
    RunMessageLoop(*state, 19500);
    EXPECT_FALSE(state->backlog.panic.shown);
    EXPECT_EQ(PageRow(platform, *state, 1), "「じゃあ、いっしょに見に行こうか」")
        << "the story goes on where it was";
    EXPECT_FALSE(state->sound.muted);
    EXPECT_FALSE(state->run.Busy);
}

}  // namespace
}  // namespace vellum

namespace vellum {
namespace {

// The nightfall menu as the window shows it: the plate under the pointer
// from the highlighted picture, the other plain, and around the plates the
// screen as it was before the menu.
void CheckNightfallMenu(const EngineState& state, const PixelView& frame, int hoveredPlate) {
    const Surface& before = state.surfaces.PreviousFrame;
    // Wide plates (the first text has 11 full-width characters): x 120 ... 680,
    // bands of 60 from y 270.
    auto inBands = [](int x, int y) { return x >= 120 && x < 680 && y >= 270 && y < 390; };
    int differing = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            if (inBands(x, y)) continue;
            const std::uint8_t* shown = frame.pixels + std::size_t(y) * std::size_t(frame.stride) + x * 3;
            if (std::memcmp(shown, before.row(y) + x * 3, 3) != 0) ++differing;
        }
    EXPECT_EQ(differing, 0) << "the menu draws on its plates only";
    const Surface& highlighted = state.choices.ChoiceSurface;
    const Surface& plain = state.surfaces.BackBuffer;
    for (int plate = 1; plate <= 2; ++plate) {
        const int x = 126, y = 270 + (plate - 1) * 60 + 22;  // the plate's left end, clear of the text
        const std::uint8_t* shown = frame.pixels + std::size_t(y) * std::size_t(frame.stride) + x * 3;
        const Surface& expected = plate == hoveredPlate ? highlighted : plain;
        EXPECT_EQ(0, std::memcmp(shown, expected.row(y) + x * 3, 3)) << "plate " << plate;
        EXPECT_NE(0, std::memcmp(shown, before.row(y) + x * 3, 3)) << "plate " << plate << " is drawn";
    }
    EXPECT_NE(0, std::memcmp(highlighted.row(292) + 126 * 3, plain.row(292) + 126 * 3, 3));
}

// The title's second plate leads to the click map: over the lake (found by
// its colour in the parts sheet) the pointer turns into a hand, and a click
// there takes the lake's branch.
TEST_F(DemoGame, TheClickMapAnswersToThePlacesOfTheTown) {
    test::TempDir run;
    test::WriteText(run.File("input.txt"), "3000 click 400 360\n7000 move 220 350\n7100 dump " +
                                               run.File("lake.json") + "\n7200 move 50 50\n7300 dump " +
                                               run.File("off.json") + "\n7500 click 220 350\n");
    auto result = RunCommand({VELLUM_BIN, "--headless", "--input", run.File("input.txt"), "--run-for",
                              "10000", "--dump-state", run.File("end.json"), "--config-dir",
                              run.File("config"), "--save-dir", run.File("save"), game()});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string lake = test::ReadText(run.File("lake.json"));
    for (const char* expected :
         {"\"script\": \"MAPDEMO\"", "\"interaction_kind\": 4", "\"pointer_shape\": -21"})
        EXPECT_NE(lake.find(expected), std::string::npos) << expected << "\n" << lake;
    const std::string off = test::ReadText(run.File("off.json"));
    EXPECT_NE(off.find("\"pointer_shape\": 0"), std::string::npos) << "off every place: the default pointer";
    const std::string end = test::ReadText(run.File("end.json"));
    for (const char* expected : {"\"interaction_kind\": 0", "湖の水は冷たくて、空の色を映していた。"})
        EXPECT_NE(end.find(expected), std::string::npos) << expected << "\n" << end;
}

// The whole story twice, driven by clicks at one height: the first click
// takes the title's first plate (the story), every later one advances the
// text and, at nightfall, takes the plate under it, the first or the
// second route. The name entry and the save dialog on the way are closed.
TEST_F(DemoGame, EachRouteReachesItsOwnEnding) {
    struct Route {
        int y;
        bool flag;
        const char* ending;
    };
    const Route routes[] = {{300, true, "あの月を二人で見上げたことを、きっと忘れない。"},
                            {360, false, "一人の帰り道を書いた。明日は素直になろう。"}};
    for (const Route& route : routes) {
        test::TempDir saves;
        std::string input = "3000 click 400 300\n";
        for (int ms = 3600; ms < 150000; ms += 600)
            input += std::to_string(ms) + " click 400 " + std::to_string(route.y) + "\n" +
                     std::to_string(ms + 200) + " dialog ＯＫ\n" + std::to_string(ms + 300) +
                     " dialog 閉じる\n";
        test::TestPlatform platform(input);
        auto state = platform.MakeState();
        state->launch.gameDirectory = game();
        state->launch.saveDirectory = saves.path();
        FormCreate(*state);
        bool menuSeen = false, ended = false;
        for (std::uint64_t ms = 50; ms < 150000 && !ended; ms += 50) {
            RunMessageLoop(*state, ms);
            if (!menuSeen && NameView(state->script.currentName) == "SCENE2" &&
                state->run.InteractionKind == kInteractionChoice) {
                menuSeen = true;
                CheckNightfallMenu(*state, platform.display.LastFrame(), route.y == 300 ? 1 : 2);
            }
            ended =
                NameView(state->script.currentName) == "SCENE3" && PageHolds(platform, *state, route.ending);
        }
        EXPECT_TRUE(menuSeen) << route.y;
        ASSERT_TRUE(ended) << route.ending << "\nat " << NameView(state->script.currentName) << ": "
                           << PageRow(platform, *state, 1);
        EXPECT_EQ(state->vars.F.get(1), route.flag);
        EXPECT_EQ(state->vars.S(kRecordingValue), 1) << "the story records its route";
        EXPECT_EQ(state->vars.S(kRecordingStepValue), 1);
        EXPECT_EQ(state->choices.record.entries[0], route.y == 300 ? 1 : 2);
    }
}

// The CONFIG quick button slides the game's configuration screen in; its
// lit choices are copied from the lit picture, a click on "FAST" changes the
// text speed at once, and CLOSE gives the story back as it was.
TEST_F(DemoGame, TheConfigurationScreenShowsTheSettingsAndGivesTheStoryBack) {
    test::TempDir saves;
    std::string input = ToAkanesThirdPage();
    input += "18000 click 500 575\n19500 click 340 158\n20000 click 700 556\n";
    test::TestPlatform platform(input);
    auto state = StartDemo(platform, saves, game());
    RunMessageLoop(*state, 17900);
    const std::vector<std::uint8_t> before = Frame(platform.display.LastFrame());

    RunMessageLoop(*state, 19000);
    ASSERT_TRUE(state->run.ConfigOpen);
    EXPECT_TRUE(state->run.MenuLock);
    Surface base, lit;
    ASSERT_TRUE(LoadPicture(*state, "CFG_BASE", base));
    ASSERT_TRUE(LoadPicture(*state, "CFG_BASE_LIT", lit));
    const PixelView open = platform.display.LastFrame();
    const auto sameAs = [&](const Surface& picture, int x, int y) {
        return std::equal(picture.row(y) + x * 3, picture.row(y) + x * 3 + 3,
                          open.pixels + std::size_t(y) * std::size_t(open.stride) + std::size_t(x) * 3);
    };
    EXPECT_TRUE(sameAs(lit, 230, 78)) << "window mode is lit";
    EXPECT_TRUE(sameAs(base, 340, 78)) << "full screen is not";
    EXPECT_TRUE(sameAs(lit, 230, 158)) << "typed text is lit";
    EXPECT_TRUE(sameAs(base, 20, 500)) << "the screen's own picture elsewhere";

    RunMessageLoop(*state, 19900);
    EXPECT_EQ(state->input.Delay, 1) << "fast text at once";
    RunMessageLoop(*state, 21000);
    EXPECT_FALSE(state->run.ConfigOpen);
    EXPECT_FALSE(state->run.MenuLock);
    EXPECT_EQ(state->settings.Delay, 1);
    const PixelView after = platform.display.LastFrame();
    for (int y = 0; y < 400; y += 7)
        ASSERT_TRUE(std::equal(before.begin() + y * 2400, before.begin() + (y + 1) * 2400,
                               after.pixels + std::size_t(y) * std::size_t(after.stride)))
            << "row " << y << " of the story is back";
}

// The town after the story, with the demo's own input: the game is started
// and taken straight to the town (as the end of the story chains to it).
class DemoTown : public DemoGame {
  protected:
    void PlayTown(const std::string& input) {
        platform = std::make_unique<test::TestPlatform>(input);
        state = platform->MakeState();
        state->launch.gameDirectory = game();
        state->launch.saveDirectory = saves.path();
        FormCreate(*state);
        RunMessageLoop(*state, 1500);
        CommandChain(*state, "TOWN");
    }
    // Whether the window shows a lit plate (the demo's lit plates are amber).
    bool LitAt(int x, int y) {
        const PixelView shown = platform->display.LastFrame();
        const std::uint8_t* p = shown.pixels + std::size_t(y) * shown.stride + std::size_t(x) * 3;
        return p[2] > 150 && p[0] < 120;
    }

    test::TempDir saves;
    std::unique_ptr<test::TestPlatform> platform;
    std::unique_ptr<EngineState> state;
};

// Once the story has been read to its end (G1), the title offers the town
// as a third plate below the other two, and the recollection below it.
TEST_F(DemoTown, TheTitleOffersTheTownOnceTheStoryHasEnded) {
    for (const int ended : {0, 1}) {
        state.reset();  // it uses the platform
        platform = std::make_unique<test::TestPlatform>("");
        state = platform->MakeState();
        state->launch.gameDirectory = game();
        state->launch.saveDirectory = saves.path();
        FormCreate(*state);
        state->vars.G(1) = ended;
        RunMessageLoop(*state, 3000);
        ASSERT_EQ(state->run.InteractionKind, kInteractionChoice);
        const ChoiceMenu& menu = state->choices.menu;
        ASSERT_EQ(menu.count, 2 + 2 * ended);
        if (!ended) continue;
        const int x = menu.leftX + 20, y = menu.topY + 2 * state->definition.SELECT_Y_PITCH + 20;
        PBMouseMove(*state, x, y);
        PBMouseDown(*state, true);
        PBMouseUp(*state, true);
        RunMessageLoop(*state, 6000);
        EXPECT_EQ(std::string(NameView(state->script.currentName)), "TOWN");
    }
}

// Pointing at the memories opens their two places beside them; the second
// enters the classroom scene at its label, and its end leads back to the town.
TEST_F(DemoTown, TheSelectionTreeCallsTheChosenPlaceAndComesBack) {
    const std::string shot = saves.File("tree.png");
    PlayTown("4000 click 400 300\n5000 move 200 370\n5400 move 370 340\n5500 move 500 410\n5800 screenshot " +
             shot + "\n6000 click 500 410\n12000 click 400 300\n");
    RunMessageLoop(*state, 5900);
    ASSERT_EQ(state->run.InteractionKind, kInteractionSelectionTree);
    EXPECT_EQ(state->mapScreens.tree.open.childCount, 2);
    EXPECT_TRUE(LitAt(110, 360)) << "the root whose children show";
    EXPECT_TRUE(LitAt(390, 406)) << "the second child under the pointer";
    EXPECT_FALSE(LitAt(390, 360));
    EXPECT_TRUE(std::filesystem::exists(shot));
    RunMessageLoop(*state, 11000);
    EXPECT_EQ(std::string(NameView(state->script.currentName)), "TREE_ROOM");
    EXPECT_EQ(state->script.depth, 1);
    EXPECT_EQ(PageRow(*platform, *state, 1), "「放課後の教室は静かだね」") << "entered at the label";
    RunMessageLoop(*state, 14000);
    EXPECT_EQ(std::string(NameView(state->script.currentName)), "TOWN");
    EXPECT_EQ(state->script.depth, 0);
    EXPECT_EQ(PageRow(*platform, *state, 1), "「どこへ行こうか？」");
}

// The map: Sora and the teacher stand side by side in the park; the player
// points at Sora, who lights up, and clicks: V300 says whom, and Sora speaks.
TEST_F(DemoTown, TheMapChoosesACharacterAndTheStoryGoesOnWithThem) {
    const std::string shot = saves.File("map.png");
    PlayTown(
        "4000 click 400 300\n5000 move 200 420\n6000 click 200 420\n10000 move 420 400\n10500 screenshot " +
        shot + "\n11000 click 420 400\n");
    RunMessageLoop(*state, 10600);
    ASSERT_EQ(state->run.RunMode, kRunMapControl);
    EXPECT_EQ(state->mapScreens.map.hovered, 2);
    EXPECT_TRUE(std::filesystem::exists(shot));
    RunMessageLoop(*state, 15000);
    EXPECT_EQ(state->run.RunMode, kRunScript);
    EXPECT_EQ(state->vars.V(300), 2);
    EXPECT_EQ(PageRow(*platform, *state, 0), "空");
    EXPECT_EQ(PageRow(*platform, *state, 1), "「公園の池に空が映ってるよ」");
}

// The opening: a band across the stage into which the title card slides from
// the left (eight frames, 50 ms apart), then the title. A click during it
// skips the rest and says so in S036.
TEST_F(DemoGame, TheOpeningSlidesTheTitleCardInAndAClickSkipsIt) {
    auto near = [](const Surface& s, int x, int y, int r, int g, int b) {
        const std::uint8_t* p = s.row(y) + x * 3;
        return std::abs(p[2] - r) < 14 && std::abs(p[1] - g) < 14 && std::abs(p[0] - b) < 14;
    };
    struct Case {
        const char* input;
        int s36;
    };
    for (const Case c : {Case{"", 0}, Case{"150 click 400 300\n", 1}}) {
        test::TempDir saves;
        test::TestPlatform platform(c.input);
        test::RecordingDisplay recorder(platform.clock);
        auto state = platform.MakeState();
        state->platform.display = recorder;
        state->launch.gameDirectory = game();
        state->launch.saveDirectory = saves.path();
        FormCreate(*state);
        RunMessageLoop(*state, 1500);
        // The frames with the band up to the one with the card at the centre.
        int before = 0, withoutCard = 0;
        std::uint64_t firstBand = 0, centred = 0;
        for (const auto& frame : recorder.frames) {
            if (frame.picture.empty() || !near(frame.picture, 20, 190, 20, 28, 60)) continue;
            if (before == 0) firstBand = frame.ms;
            if (near(frame.picture, 595, 260, 240, 216, 144)) {
                centred = frame.ms;
                break;
            }
            ++before;
            if (!near(frame.picture, 300, 260, 240, 216, 144)) ++withoutCard;
        }
        EXPECT_EQ(state->vars.S(36), c.s36) << c.input;
        EXPECT_EQ(withoutCard, 2) << "the card comes in from the left";
        if (c.s36 == 0) {
            EXPECT_EQ(before, 6) << "frames 0 ... 5 before the card arrives";
            EXPECT_EQ(centred - firstBand, 300u) << "frame 6, 50 ms apart";
        } else {
            EXPECT_EQ(before, 4) << "the click ends the opening early";
            EXPECT_EQ(centred - firstBand, 200u) << "the last frame at once";
        }
        EXPECT_NE(state->stage.backgroundName, "") << "the title follows";
    }
}

}  // namespace
}  // namespace vellum

namespace vellum {
namespace {

// What the window showed while the second scene's effects ran: the first
// frame of the shake, the flash at its brightest, the shooting star's frames
// and the views of the scroll.
class EffectCamera : public HeadlessDisplay {
  public:
    explicit EffectCamera(const EngineState& state) : state_(state) {}
    void PresentRect(const PixelView& frame, int, int, int, int) override { Present(frame); }
    void Present(const PixelView& frame) override {
        HeadlessDisplay::Present(frame);
        const WindowShift& shift = state_.stage.windowShift;
        if (shaken.empty() && shift.x != 0) {
            shaken = Frame(frame);
            shakeX = shift.x;
        } else if (!shaken.empty() && shakeEnd.empty() && shift.x == 0) {
            shakeEnd = Frame(frame);
        }
        if (flash.empty() && state_.run.EffectPumping && AllWhite(frame)) flash = Frame(frame);
        // While an effect animation runs, PreviousFrame holds its 1600-pixel sheet.
        if (state_.run.EffectPumping && state_.surfaces.PreviousFrame.width() == 1600) {
            if (starFrames == 0) starFirst = Frame(frame);
            ++starFrames;
        }
        if (state_.run.RunMode == kRunScrollEffect) {
            scrollEnd = Frame(frame);
            ++scrollFrames;
        }
    }
    static bool AllWhite(const PixelView& v) {
        for (int y = 0; y < v.height; ++y)
            for (int i = 0; i < v.width * 3; ++i)
                if (v.pixels[std::size_t(y) * std::size_t(v.stride) + std::size_t(i)] != 255) return false;
        return true;
    }
    std::vector<std::uint8_t> shaken, shakeEnd, flash, scrollEnd, starFirst;
    int shakeX = 0;
    int starFrames = 0;
    int scrollFrames = 0;

  private:
    const EngineState& state_;
};

TEST_F(DemoGame, TheSecondSceneShakesFlashesShootsAStarAndPansOverTheNightSky) {
    test::TempDir saves;
    test::TestPlatform platform;
    auto state = platform.MakeState();
    EffectCamera camera(*state);
    state->platform.display = camera;
    state->launch.gameDirectory = game();
    state->launch.saveDirectory = saves.path();
    FormCreate(*state);
    const std::string moonLine = "「月がきれいだね」";
    for (std::uint64_t ms = 500; ms < 120000; ms += 500) {
        RunMessageLoop(*state, ms);
        if (PageRow(platform, *state, 1) == moonLine) break;
        ReadOn(*state);
    }
    ASSERT_EQ(PageRow(platform, *state, 1), moonLine);

    // The door's shake: the room moved 16 pixels left, black in the strip it left.
    ASSERT_FALSE(camera.shaken.empty());
    ASSERT_FALSE(camera.shakeEnd.empty());
    EXPECT_EQ(camera.shakeX, -16);
    const std::size_t row = 800 * 3;
    for (int y = 0; y < 600; y += 50) {
        const std::uint8_t* shaken = camera.shaken.data() + std::size_t(y) * row;
        const std::uint8_t* still = camera.shakeEnd.data() + std::size_t(y) * row;
        EXPECT_TRUE(std::equal(shaken, shaken + 784 * 3, still + 16 * 3)) << "row " << y;
        EXPECT_TRUE(std::all_of(shaken + 784 * 3, shaken + row, [](std::uint8_t b) { return b == 0; }));
    }

    // The camera's flash turns the whole window white.
    EXPECT_FALSE(camera.flash.empty());

    // The shooting star: eight frames over the night and the night again, its
    // head first at (540, 50) in the star's colour, the sky dark around it.
    EXPECT_EQ(camera.starFrames, 9);
    ASSERT_EQ(camera.starFirst.size(), row * 600);
    const std::uint8_t* head = camera.starFirst.data() + 50 * row + 540 * 3;
    EXPECT_GE(head[0], 200) << "blue of the star's head";
    const std::uint8_t* night = camera.starFirst.data() + 300 * row + 100 * 3;
    EXPECT_LT(night[0] + night[1] + night[2], 3 * 120) << "the night far from the star";

    // The scroll pans one pixel a frame and ends on the top of the tall picture.
    Surface sky;
    ASSERT_TRUE(DecodePicture(members("vx_gra.vlm").at("ANIGHTSKY"), false, sky));
    ASSERT_EQ(sky.height(), 1200);
    EXPECT_GE(camera.scrollFrames, 600);
    ASSERT_EQ(camera.scrollEnd.size(), row * 600);
    for (int y = 0; y < 600; y += 37)
        EXPECT_TRUE(std::equal(sky.row(y), sky.row(y) + row, camera.scrollEnd.data() + std::size_t(y) * row))
            << "row " << y;
}

}  // namespace
}  // namespace vellum
