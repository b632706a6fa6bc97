#include "commands/register_commands.h"

namespace vellum {

void RegisterAllCommands(EngineState& state) {
    RegisterScriptCommands(state);
    RegisterStageCommands(state);
    RegisterSoundCommands(state);
    RegisterTextCommands(state);
    RegisterWindowCommands(state);
    RegisterAnimationCommands(state);
    RegisterEffectCommands(state);
    RegisterDialogCommands(state);
    RegisterMapScreenCommands(state);
    RegisterChoiceCommands(state);
    RegisterRecollectionCommands(state);
    RegisterUnsupportedCommands(state);
}

}  // namespace vellum
