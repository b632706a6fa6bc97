#pragma once

namespace vellum {

struct EngineState;

// Gives every script command, inline tag and line kind its meaning in the
// engine's command registry. The program entry calls it once; a test calls
// the registration of the subsystem it tests, or this.
void RegisterAllCommands(EngineState& state);

void RegisterScriptCommands(EngineState& state);
void RegisterStageCommands(EngineState& state);
void RegisterSoundCommands(EngineState& state);
void RegisterTextCommands(EngineState& state);
void RegisterWindowCommands(EngineState& state);
// anim, animq, bg_anim, manpu, efxanim and obj_.
void RegisterAnimationCommands(EngineState& state);
// scroll, shake and effect; `special` keeps its screen effects with its other kinds.
void RegisterEffectCommands(EngineState& state);
// save, load, config and setname: the commands that open a dialog.
void RegisterDialogCommands(EngineState& state);
// seltree, map and chgprm: the selection tree and the map screen.
void RegisterMapScreenCommands(EngineState& state);
// select, clickmap and switch: the choice menu, click maps and silent branches.
void RegisterChoiceCommands(EngineState& state);
// roll and sroll: the two staff rolls.
void RegisterRollCommands(EngineState& state);
// movie: a movie over the stage.
void RegisterMovieCommands(EngineState& state);
// viewer: the picture and scene viewer.
void RegisterViewerCommands(EngineState& state);
// kaisou: the recollection screen.
void RegisterRecollectionCommands(EngineState& state);

}  // namespace vellum
