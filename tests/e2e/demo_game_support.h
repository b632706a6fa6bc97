#pragma once
// What the demo's end-to-end tests share: the demo built once per suite, and
// the ways a test plays it and looks at what the window shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../tools/built_game.h"
#include "core/engine_state.h"
#include "platform/pixel_view.h"
#include "support/test_platform.h"

namespace vellum {

using Members = std::map<std::string, std::vector<std::uint8_t>>;

// The demo is generated and built once per process, for every suite that
// plays it (ctest runs the tests in shards, each a process of its own); the
// game folder is removed when the process ends.
class DemoGame : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (dir_) return;
        dir_ = std::make_unique<test::TempDir>();
        const std::string demo = std::string(VELLUM_SOURCE_DIR) + "/games/demo";
        auto result =
            test::RunCommand({VELLUM_TOOL_BIN, "demo-assets", demo + "/assets.txt", dir_->File("src")});
        buildLog_ += result.output;
        if (result.exitCode != 0) return;
        std::filesystem::copy(demo + "/scripts", dir_->File("src/scripts"),
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy(demo + "/animations", dir_->File("src/animations"),
                              std::filesystem::copy_options::recursive);
        result = test::RunCommand({VELLUM_TOOL_BIN, "build-game", dir_->File("src"), game()});
        buildLog_ += result.output;
        built_ = result.exitCode == 0;
    }
    void SetUp() override { ASSERT_TRUE(built_) << buildLog_; }

    static std::string game() { return dir_->File("game"); }
    static Members members(const char* archive, ArchiveLayout layout = ArchiveLayout::Sized) {
        return test::ReadMembers(game() + "/" + archive, layout);
    }

    static inline std::unique_ptr<test::TempDir> dir_;
    static inline std::string buildLog_;
    static inline bool built_ = false;
};

// The page row `r` as UTF-8.
std::string PageRow(test::TestPlatform& platform, const EngineState& state, int r);

// Whether two frames agree outside the click-wait icon, which animates on.
bool SameOutsideClickIcon(const std::vector<std::uint8_t>& a, const PixelView& b);

std::vector<std::uint8_t> Frame(const PixelView& v);

// The input that takes the demo to Akane's third page (「じゃあ、いっしょに
// 見に行こうか」) by 17.9 s: five clicks through the title, the opening and the
// first pages, and Enter for the default names.
std::string ToAkanesThirdPage();

// Starts the built demo in this process on `platform`, saving into `saves`.
std::unique_ptr<EngineState> StartDemo(test::TestPlatform& platform, const test::TempDir& saves,
                                       const std::string& game);

// Whether some page row holds `text`.
bool PageHolds(test::TestPlatform& platform, const EngineState& state, const std::string& text);

// A player who reads on: every click wait gets a click, the name entry its
// default name and the save dialog is closed unused.
void ReadOn(EngineState& state);

}  // namespace vellum
