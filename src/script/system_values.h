#pragma once
#include <cstdint>

namespace vellum {

struct ExpressionContext;
struct VariableBanks;

// The system values (S n) the engine gives a meaning, by number. Scripts and
// saved games use the numbers, so they are fixed.
constexpr int kSavePermissionValue = 0;        // S000: saving allowed; assigning it refreshes the menus
constexpr int kRequestedTrackValue = 3;        // S003: the track the script asked for last
constexpr int kDatePanelValue = 4;             // S004: the date panel is shown
constexpr int kCurrentTrackValue = 5;          // S005: the track playing (0: none)
constexpr int kNamesChangedValue = 6;          // S006: the player changed a player name
constexpr int kFullScreenBackgroundValue = 9;  // S009: how the full-screen layout shows a new background
constexpr int kBacktoPositionValue = 10;       // S010: where `backto` marked the script
constexpr int kEffectValue = 11;               // S011: the stage effect
constexpr int kDarkenValue = 13;               // S013: sixteenths of brightness for effect 1
constexpr int kPartsSecondSheetValue = 15;     // S015: `ptset` draws from the second parts sheet
constexpr int kFadeValue = 16;                 // S016: the speed row of the next transition, used once
constexpr int kClickValue = 19;                // S019: a click cut a transition or hold short
constexpr int kOverlayOrderValue = 20;         // S020: where the overlay stands among the characters
constexpr int kOverlayXValue = 21;             // S021: the overlay's x
constexpr int kOverlayYValue = 22;             // S022: the overlay's y
constexpr int kOverlayLevelValue = 23;         // S023: the overlay's opacity level
constexpr int kDrawingOrderValue = 24;         // S024: the characters' drawing order
constexpr int kLoadedTextMarkValue = 25;       // S025: the read mark that says, on a load, the text was read
constexpr int kAutoSpeedValue = 26;            // S026 is AutoSpeed itself
constexpr int kPreferredAutoSpeedValue = 27;   // S027: the auto speed the player chose last
constexpr int kStoryControlsValue = 28;    // S028: the window may be hidden; assigning it refreshes the menus
constexpr int kOverlayActiveValue = 35;    // S035: an overlay is loaded
constexpr int kSpeakerColourValue = 37;    // S037: the text colour, r + g * 256 + b * 65536
constexpr int kWrappedValue = 38;          // S038: the page's text wrapped
constexpr int kProvisionalPageValue = 39;  // S039: the newest page record will be replaced by the next
constexpr int kPageValuesFirst = 80;       // S080 ... S099: kept with each page record
constexpr int kDatePanelSettingValue = 50;    // S050: the player's DatePanel setting at start-up
constexpr int kWindowStyleSettingValue = 51;  // S051: the player's TXWStyle setting at start-up
constexpr int kPlayOnceValue = 57;            // S057: 1 play once, 2 and more silent
constexpr int kClickActionValue = 56;         // S056: what the next click does besides (below)
constexpr int kSkipSourceValue = 60;          // S060: what started skip mode (2: the player)
constexpr int kAutoSourceValue = 61;          // S061: what started auto mode (2: the player)
constexpr int kBacklogButtonLookValue = 65;   // S065: the backlog quick button's look while the log opens
constexpr int kWindowPositionValue = 79;      // S079: window top at TXW_OFS_Y (0) or TXW_OFS_Y2 (1)
constexpr int kClearCountValue = 100;         // S100: how often the player finished the game
constexpr int kTextLayoutValue = 160;         // S160: 0 the normal text window, 1 the full-screen text layout
constexpr int kRecordingValue = 161;          // S161: choice recording (1 records, 2 replays)
constexpr int kRecordingStepValue = 162;      // S162: the recorded choice reached
constexpr int kRecordingChoiceValue = 163;    // S163: the choice being replayed
constexpr int kLineEndClearedValue = 164;     // S164: set to 0 at the end of every text line

// The actions S056 gives the next click.
enum ClickActionCode : int {
    kClickActionReturnToTitle = 56,  // left button: back to the title, as the prompt's yes
    kClickActionJumpToLabel = 57,    // either button: jump to the label named by string variable 8
    kClickActionClosePrompt = 66,    // left button: close the open prompt
};

// Element access to the one array that holds V (0...999), S (2000...2999) and
// G (3000...3009). Every script read and write goes through these, so that
// the system values that are engine state stay one value: element 2026 is
// RunState::AutoSpeed. Elements outside the array read 0 and ignore writes.
std::int32_t ReadValueElement(const ExpressionContext& context, int element);
void StoreValueElement(ExpressionContext& context, int element, std::int32_t value);

// S n, with the side effects of an assignment (n outside 0...999: nothing).
std::int32_t ReadSystemValue(const ExpressionContext& context, int n);
void StoreSystemValue(ExpressionContext& context, int n, std::int32_t value);

// The full-screen text layout is in effect (S160).
bool FullScreenTextLayout(const VariableBanks& vars);

}  // namespace vellum
