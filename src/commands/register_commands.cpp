/*
 * Fills the command registry by calling each subsystem's registration once, in this fixed order;
 * the handlers shown keep a reference to `state`, so it must outlive the registry.
 */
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
    RegisterRollCommands(state);
    RegisterMovieCommands(state);
    RegisterViewerCommands(state);
    RegisterRecollectionCommands(state);
}

}  // namespace vellum
