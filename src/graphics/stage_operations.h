#pragma once
#include <string>
#include <string_view>

#include "script/command_registry.h"

namespace vellum {

struct GraphicsContext;

// What the script engine asks of the stage layers and their presentation.

// The picture name `gra`, `grb`, `bg` and their inline tags read from their
// argument: up to the first blank, ',' or ']'.
std::string PictureArgumentName(std::string_view args);

// `gra`: background, character or colour fill, with an optional transition kind.
void CommandGra(GraphicsContext& context, std::string_view args);
// `grb`: as `gra`, prepared without showing.
void CommandGrb(GraphicsContext& context, std::string_view args);
// `clrb`: clear the character layer.
void CommandClrb(GraphicsContext& context, std::string_view args);
// `spr` and `char`: up to five character names and a transition kind.
void CommandSpr(GraphicsContext& context, std::string_view args);
// `ptset`: draw a piece of the parts sheet.
void CommandPtset(GraphicsContext& context, std::string_view args);
// `partsload`: load the parts sheets.
void CommandPartsload(GraphicsContext& context, std::string_view args);
// `bg`: set the background layer.
void CommandBg(GraphicsContext& context, std::string_view args);
// `fix`: take the picture on the screen as the stage.
void CommandFix(GraphicsContext& context, std::string_view args);
// `direct`: draw a picture straight to the screen and wait.
void CommandDirect(GraphicsContext& context, std::string_view args);
// `ovr`: the overlay layer.
void CommandOvr(GraphicsContext& context, std::string_view args);
// `sprmv`: character positions and movement ("INIT" resets them).
void CommandSprmv(GraphicsContext& context, std::string_view args);
// `wipeset`: load the wipe pattern picture.
void CommandWipeset(GraphicsContext& context, std::string_view args);
// The clrb inline tag: clear as `clrb`, then run a screen transition.
void InlineTagClrb(GraphicsContext& context, std::string_view args);
// After a `gra` effect: a click that cut it short ends the step; a close
// request during it asks whether to quit.
CommandResult FinishGraCommand(GraphicsContext& context);

}  // namespace vellum
