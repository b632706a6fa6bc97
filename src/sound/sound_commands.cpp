#include "sound/sound_commands.h"

#include <string>

#include "core/engine_state.h"
#include "core/log.h"

namespace vellum {

void CommandMusic(EngineState&, int) {
    logDebug("music: not built yet");
}

void CommandCv(EngineState&, std::string_view args) {
    logDebug(std::string("cv: not built yet: ") + std::string(args));
}

void InlineVoiceTag(EngineState&, std::string_view) {
    logDebug("[cv]: not built yet");
}

void CommandSe(EngineState&, std::string_view args) {
    logDebug(std::string("se: not built yet: ") + std::string(args));
}

void CommandSeloop(EngineState&, std::string_view args) {
    logDebug(std::string("seloop: not built yet: ") + std::string(args));
}

void CommandSeoff(EngineState&, std::string_view args) {
    logDebug(std::string("seoff: not built yet: ") + std::string(args));
}

void CommandMovie(EngineState&, std::string_view args) {
    logDebug(std::string("movie: not built yet: ") + std::string(args));
}

}  // namespace vellum
