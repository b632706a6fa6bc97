#include "choices/choice_decision.h"

#include "choices/choice_menu.h"
#include "choices/choice_record.h"
#include "choices/choices_context.h"
#include "choices/click_map.h"
#include "script/script_buffer.h"
#include "script/system_values.h"
#include "sound/sound_channels.h"

namespace vellum {

std::string_view DecisionSoundName(const VariableBanks& vars) {
    // The same variable is tested and played.
    const std::string_view custom = NameView(vars.strings[kDecisionSoundVariable]);
    return custom.empty() ? std::string_view("SSE01") : custom;
}

void PlayDecisionAndRecord(ChoicesContext& context, int choice) {
    PlaySystemSound(context, DecisionSoundName(context.text.vars));
    RecordDecision(context.text.vars, context.choices.record, choice);
}

void ContinueAfterDecision(ChoicesContext& context, std::int32_t position) {
    ClickMap& map = context.choices.clickMap;
    map.countdown = 0;
    map.defaultBranch = 0;
    ScriptBuffer& script = context.text.script;
    script.readPosition = position;
    script.needLine = true;
    context.text.vars.S(kBacktoPositionValue) = 0;
}

void Decide(ChoicesContext& context) {
    switch (context.text.run.InteractionKind) {
        case kInteractionChoice:
        case kInteractionChoiceFullText:
            DecideChoice(context);
            break;
        case kInteractionClickMap:
            DecideClickMap(context);
            break;
        default:
            break;
    }
}

void CloseChoicesForTitle(ChoicesContext& context) {
    CloseChoiceMenuForTitle(context);
    CloseClickMapForTitle(context);
}

}  // namespace vellum
