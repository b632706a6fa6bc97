/*
 * Implements the PlayedGameTest steps: StartGame replaces platform and engine, writes the game
 * into the fixture's folder and starts it, and PlayUntil then runs the message loop up to a given
 * time.
 */
#include "support/played_game.h"

#include "core/main_window.h"
#include "support/game_builder.h"

namespace vellum::test {

void PlayedGameTest::StartGame(const std::map<std::string, std::string>& scripts, const std::string& input) {
    // The old engine refers to the old platform, so it must be destroyed before the platform is
    // replaced.
    state.reset();  // it uses the platform
    platform = std::make_unique<TestPlatform>(input);
    state = platform->MakeState();
    WriteTestGame(game.path(), scripts);
    state->launch.gameDirectory = game.path();
    state->launch.saveDirectory = saves.path();
    // The launch directories are set before FormCreate so the start sees them.
    FormCreate(*state);
}

void PlayedGameTest::PlayUntil(std::uint64_t ms) {
    RunMessageLoop(*state, ms);
}

}  // namespace vellum::test
