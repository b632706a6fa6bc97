#include "commands/register_commands.h"
#include "core/engine_state.h"
#include "graphics/movie_playback.h"

namespace vellum {

void RegisterMovieCommands(EngineState& state) {
    state.commands.Register(CommandId::Movie, [&state](const CommandInvocation& c) {
        // A movie that starts holds the script (Busy) from this line on, so
        // the step ends here and the next line waits for the movie's end; a
        // missing file lets the script go straight on.
        if (PlayMovie(state, state.launch.gameDirectory, c.argument)) return CommandResult::EndStep;
        return CommandResult::Continue;
    });
}

}  // namespace vellum
