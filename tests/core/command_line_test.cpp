/*
 * Checks that ParseCommandLine turns an argument list into options, or returns nothing and fills
 * in the error text.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

namespace vellum {
namespace {

TEST(CommandLine, ReadsEveryOption) {
    std::string error;
    // Every option gets a value, and the single trailing bare argument becomes the game directory.
    auto options = ParseCommandLine({"--headless", "--input", "in.txt", "--run-for", "5000", "--screenshot",
                                     "s.png", "--dump-state", "d.json", "--config-dir", "cfg", "--save-dir",
                                     "sav", "--log", "debug", "--scale", "2", "--fullscreen", "game"},
                                    error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->inputScript, "in.txt");
    EXPECT_EQ(options->runForMs, 5000u);
    EXPECT_EQ(options->screenshotPath, "s.png");
    EXPECT_EQ(options->dumpStatePath, "d.json");
    EXPECT_EQ(options->configDirectory, "cfg");
    EXPECT_EQ(options->saveDirectory, "sav");
    EXPECT_EQ(options->logLevel, LogLevel::Debug);
    EXPECT_EQ(options->scale, 2);
    EXPECT_EQ(options->screenMode, ScreenModeOverride::FullScreen);
    EXPECT_EQ(options->gameDirectory, "game");
}

TEST(CommandLine, RefusesBadArguments) {
    const std::vector<std::vector<std::string>> bad = {
        {"--run-for"}, {"--run-for", "soon"}, {"--scale", "0"}, {"--log", "loud"}, {"--bogus"}, {"a", "b"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(ParseCommandLine(args, error)) << args[0];
        // Each refusal must also explain itself.
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace vellum
