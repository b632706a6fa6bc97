#include "menus/title.h"

#include "base/log.h"
#include "base/run_state.h"
#include "menus/menus_context.h"
#include "menus/yes_no_prompt.h"
#include "script/load_script.h"
#include "script/system_values.h"
#include "sound/sound_channels.h"
#include "sound/voice_control.h"
#include "text/text_window.h"

namespace vellum {
namespace {

constexpr std::string_view kTitleScript = "STITLE";

// The window back at its first height; the music, the date panel and the
// overlay off.
void ResetPresentation(MenusContext& context) {
    TextContext& text = context;
    text.vars.S(kWindowPositionValue) = 0;
    InvalidateComposedWindow(text);
    Music(context, 0);
    text.vars.S(kDatePanelValue) = 0;
    text.vars.S(kOverlayActiveValue) = 0;
}

// Nothing of the story's pacing reaches the title: it starts unskipped,
// without auto mode, with no wait pending and no voice or loop playing.
void ResetPlayModes(MenusContext& context) {
    TextContext& text = context;
    RunState& run = text.run;
    run.WaitTicks = 0;
    run.HoldTicks = 0;
    run.WaitForVoice = false;
    run.SkipMode = 0;
    run.AutoSpeed = 0;
    run.InstantText = false;
    text.vars.S(kSkipSourceValue) = 0;
    text.vars.S(kAutoSourceValue) = 0;
    StopVoice(context);
    StopLoopingEffect(context);
}

void ResetMenus(MenusContext& context) {
    using enum MenuItemId;
    for (MenuItemId id : {N1, N2, N19}) ItemOf(context.menus, id).visible = false;
    for (MenuItemId id : {N5, N8, N9, N10}) ItemOf(context.menus, id).enabled = true;
    context.save.text.script.ReplayContext = 0;
    context.menus.popupOpen = false;
    context.menus.buttonPopupOpen = false;
}

}  // namespace

void ReturnToTitle(MenusContext& context) {
    TextContext& text = context;
    ResetPresentation(context);
    ResetPlayModes(context);
    ResetMenus(context);
    ClosePrompt(context);
    text.graphicsContext.animation.background.activeCount = 0;  // the title stops a background animation
    CloseTextWindow(text);
    text.script.depth = 0;
    text.script.callStack = {};
    SetName(text.script.currentName, kTitleScript);
    if (!LoadScript(context, kTitleScript, ScriptTarget::Main))
        LogWarn("the game has no title script STITLE");
    text.run.InteractionKind = kInteractionNone;
    text.run.WaitKind = kWaitNone;
    text.run.RunMode = kRunScript;
}

}  // namespace vellum
