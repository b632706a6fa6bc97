#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/engine_state.h"
#include "support/test_platform.h"

namespace vellum::test {

// A fixture that plays a small game in this process on the headless
// adapters: the game is written into `game`, its saves go to `saves`, and
// each start builds a fresh platform and engine with the given input script.
class PlayedGameTest : public ::testing::Test {
  protected:
    void StartGame(const std::map<std::string, std::string>& scripts, const std::string& input);
    void PlayUntil(std::uint64_t ms);

    TempDir game;
    TempDir saves;
    std::unique_ptr<TestPlatform> platform;
    std::unique_ptr<EngineState> state;
};

}  // namespace vellum::test
