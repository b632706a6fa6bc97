/*
 * Works out the folder the engine writes into. An explicit save directory wins. The game folder is
 * used when there is no user data folder or when the game folder is writable. Otherwise the result
 * is a folder named for this game under the user data folder.
 */
#include "core/output_paths.h"

#include "base/game_text.h"
#include "base/path_component.h"
#include "core/engine_state.h"
#include "platform/file_system.h"

namespace vellum {
namespace {

// The game's id names its folder; a game without one goes by its folder's name.
std::string GameFolderName(const EngineState& state) {
    // A non-empty game id is converted from game text to UTF-8 and made path-safe before it is
    // used as the folder name.
    const std::string& id = state.definition.GAME_ID;
    if (!id.empty()) return SafePathComponent(GameTextToUtf8(state.platform, id));
    const std::string& game = state.launch.gameDirectory;
    // Trailing slashes are skipped. For "/games/foo/", end lands on the last 'o', start on the
    // slash before "foo", and the name is "foo". A path with no slash is taken from index 0. An
    // empty or all-slash path leaves end at npos and yields an empty name.
    const std::size_t end = game.find_last_not_of('/');
    const std::size_t start = game.find_last_of('/', end);
    const std::size_t from = start == std::string::npos ? 0 : start + 1;
    return SafePathComponent(end == std::string::npos ? "" : game.substr(from, end + 1 - from));
}

}  // namespace

std::string SaveDirectory(const EngineState& state) {
    const LaunchOptions& launch = state.launch;
    if (!launch.saveDirectory.empty()) return launch.saveDirectory;
    // Without a user data folder, the game folder is returned even when it is not writable.
    if (launch.userDataDirectory.empty() || state.platform.files->IsWritableDirectory(launch.gameDirectory))
        return launch.gameDirectory;
    return launch.userDataDirectory + "/" + GameFolderName(state);
}

}  // namespace vellum
