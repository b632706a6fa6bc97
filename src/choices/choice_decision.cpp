#include "choices/choice_decision.h"

#include "choices/choice_menu.h"
#include "choices/choice_record.h"
#include "choices/choices_context.h"
#include "choices/click_map.h"
#include "platform/input_event.h"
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

namespace {

bool UpOrDown(int key) {
    return key == kKeyUp || key == kKeyDown;
}

// While a prompt is open over the element, the story's own timer work goes on
// (its waits count down) and the element's time-out waits.
bool ElementTakesTimer(ChoicesContext& context) {
    return context.text.run.DialogState == 0;
}

}  // namespace

bool ChoiceMenuScreen::IsOpen() const {
    const int kind = context_.text.run.InteractionKind;
    return kind == kInteractionChoice || kind == kInteractionChoiceFullText;
}

bool ChoiceMenuScreen::TimerTick() {
    return ElementTakesTimer(context_);
}

bool ChoiceMenuScreen::ButtonDown(bool leftButton) {
    if (!leftButton) return false;  // the story's right-button action
    DebouncedDecision(context_.text.run, [this] {
        Decide(context_);
        // A click on a quick button over a menu runs the button as well.
        host_.QuickButtonsTakeClick();
    });
    return true;
}

bool ChoiceMenuScreen::PointerMoved(int x, int y) {
    host_.QuickButtonsHover(x, y);
    ChoiceHoverAt(context_, x, y);
    return true;
}

bool ChoiceMenuScreen::KeyDown(int key) {
    if (!UpOrDown(key)) return false;
    // Over the full-screen layout's menu the keys do nothing: they would move
    // the text window under its plates.
    if (context_.text.run.InteractionKind == kInteractionChoice) ChoiceKeyMove(context_, key == kKeyUp);
    return true;
}

bool ClickMapScreen::IsOpen() const {
    return context_.text.run.InteractionKind == kInteractionClickMap;
}

bool ClickMapScreen::TimerTick() {
    if (!ElementTakesTimer(context_)) return false;
    ClickMapTick(context_);
    return true;
}

bool ClickMapScreen::ButtonDown(bool leftButton) {
    if (!leftButton) {
        Decide(context_);
        return true;
    }
    DebouncedDecision(context_.text.run, [this] {
        Decide(context_);
        host_.QuickButtonsTakeClick();  // they refuse it over a click map, but light up as they do
    });
    return true;
}

bool ClickMapScreen::PointerMoved(int x, int y) {
    ClickMapHover(context_, x, y);
    return true;
}

bool ClickMapScreen::KeyDown(int key) {
    return UpOrDown(key);  // the window stays where it is under the map
}

}  // namespace vellum
