#pragma once
#include "choices/choice_decision.h"
#include "choices/map_control.h"
#include "choices/selection_tree.h"
#include "core/play_screen.h"
#include "extras/recollection_screen.h"
#include "extras/sroll_player.h"
#include "extras/viewer.h"
#include "graphics/movie_playback.h"
#include "graphics/scroll_effect.h"
#include "menus/config_screen.h"
#include "menus/dialog_slot.h"
#include "menus/yes_no_prompt.h"
#include "text/backlog_screen.h"
#include "text/page_review.h"
#include "text/panic_screen.h"

namespace vellum {

struct EngineState;
class ScreenStack;

// Every screen of the engine, each working on its own context. A new screen
// is one member here and one line in RegisterScreens.
struct EngineScreens {
    explicit EngineScreens(EngineState& state);
    EngineScreens(const EngineScreens&) = delete;
    EngineScreens& operator=(const EngineScreens&) = delete;

    DialogSlotScreen dialog;
    MovieScreen movie;
    YesNoPromptScreen prompt;
    PanicScreen panic;
    ConfigurationScreen config;
    BacklogScreen backlog;

    PlayScreen play;
    ChoiceMenuScreen choiceMenu;
    ClickMapScreen clickMap;
    SelectionTreeScreen selectionTree;
    HiddenWindowScreen hiddenWindow;
    StaffRollScreen staffRoll;
    MapControlScreen mapControl;
    ViewerScreen viewer;
    ScrollEffectScreen scrollEffect;
    RecollectionListScreen recollection;
    PageReviewScreen pageReview;
};

// Puts the screens on the stack in their order, top first, and the story's
// elements into the story.
void RegisterScreens(EngineScreens& screens, ScreenStack& stack);

}  // namespace vellum
