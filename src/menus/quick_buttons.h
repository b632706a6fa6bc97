#pragma once
#include <array>
#include <functional>

#include "graphics/surface.h"
#include "resources/game_definition.h"

namespace vellum {

struct MenusContext;

// The quick buttons, numbered 1 ... 19 in the order of their keys.
enum QuickButton : int {
    kButtonNone = 0,
    kButtonSkip = 1,
    kButtonAuto = 2,
    kButtonWindowOff = 3,
    kButtonQuickSave = 4,
    kButtonQuickLoad = 5,
    kButtonBacklog = 6,
    kButtonVoice = 7,
    kButtonConfig = 8,
    kButtonWindowUp = 9,     // present while the window sits at TXW_OFS_Y
    kButtonWindowDown = 10,  // present while it sits at TXW_OFS_Y2
    kButtonFaster = 11,
    kButtonSlower = 12,
    kButtonLastSpare = 19,
};

// A button's state, kept in S060 ... S078 where scripts read it.
enum QuickButtonLook : int { kLookNormal = 0, kLookHovered = 1, kLookOn = 2 };
inline constexpr int kFirstButtonStateValue = 60;

enum QuickButtonPlacement : int { kPlacementAbsent = 0, kPlacementInWindow = 1, kPlacementOnStage = 2 };

// RedrawQuickButtons modes.
enum QuickButtonRedraw : int {
    kRedrawBackBuffer = 0,     // while the whole screen is being rebuilt
    kRedrawWindow = 1,         // brought up to date on the window now
    kRedrawWindowPicture = 2,  // into the composed text-window picture only
};

// What the buttons ask of the engine above the menus: the play modes, the
// saving, the screens they open. The core implements it.
class QuickButtonActions {
  public:
    virtual ~QuickButtonActions() = default;
    virtual void StartSkip() = 0;
    virtual void StopSkip() = 0;
    virtual void HideTextWindow() = 0;
    virtual void QuickSave() = 0;
    virtual void OpenBacklog() = 0;
    virtual void OpenSettings() = 0;
    // A button hit during page review: the voice button pages forward, the
    // others back.
    virtual void PageReview(bool forward) = 0;
};

struct QuickButtonState {
    int hoveredButton = kButtonNone;
    // Sheets by placement (in the window, on the stage) and look.
    std::array<std::array<Surface, 3>, 2> sheets;
    // The buttons blended over the screen without buttons.
    Surface composite;
    // The gauge face and its dot, each with its mask in the right half, and
    // the gauge as drawn (half the face's width, its full height).
    Surface gaugeFace, gaugeDot, gaugeWork;
};

// Where a button lies on the stage.
struct ButtonRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Contains(int px, int py) const {
        return px >= x && py >= y && std::int64_t(px) < std::int64_t(x) + width &&
               std::int64_t(py) < std::int64_t(y) + height;
    }
};

// What the hover filters look at, gathered so they can be tested alone.
struct HoverConditions {
    int runMode = 0;
    bool interactionOpen = false;
    bool autoOn = false;
    bool seenOnly = false;  // the setting Seen is on and the text was not read before
    bool inputLocked = false;
    bool windowPosition1 = false;
    bool sceneReplay = false;  // a scene from the gallery or the recollection screen plays
};

// Button n (1 ... 19) is defined and present now (QB_M1 and QB_M2 by the
// window position).
bool ButtonPresent(const GameDefinition& definition, int button, bool windowPosition1);
// Its rectangle on the stage; the window origin is added for buttons inside
// the text window.
ButtonRect ButtonRectOf(const GameDefinition& definition, int button, int windowX, int windowY);
// The first present button at (x, y) that the filters let through, else 0.
int HitQuickButton(const GameDefinition& definition, int x, int y, int windowX, int windowY,
                   const HoverConditions& conditions);

// Start-up: the button sheets and the gauge pictures.
void LoadQuickButtonPictures(MenusContext& context, QuickButtonState& buttons);
// The buttons and the gauge in one of the QuickButtonRedraw modes.
void RedrawQuickButtons(MenusContext& context, QuickButtonState& buttons, int mode);
// The pointer is at (x, y): the button under it lights up.
void QuickButtonHover(MenusContext& context, QuickButtonState& buttons, int x, int y);
// Runs the hovered button's action; true when a button was hit.
bool QuickButtonAction(MenusContext& context, QuickButtonState& buttons, QuickButtonActions& actions);
// A key stands for a button (Up: QB_M1, Down: QB_M2).
void QuickButtonKey(MenusContext& context, QuickButtonState& buttons, QuickButtonActions& actions,
                    int button);
// No button is under the pointer any more: its light goes out.
void ResetQuickButtonHover(MenusContext& context, QuickButtonState& buttons);
// A mouse button went up: the pressed looks of quick save, quick load and
// the backlog button end.
void ReleaseQuickButtons(MenusContext& context, QuickButtonState& buttons);

}  // namespace vellum
