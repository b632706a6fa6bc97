#pragma once

namespace vellum {

struct EngineState;

// Where the player's input meets the backlog screen, the page review and the
// panic picture: opening and closing them around the menu lock, and the page
// review's row of the run-mode table.

// The "ログ" item, Backspace and the wheel: opens the backlog screen.
void OpenBacklogByPlayer(EngineState& state);
// The right button or Backspace on the open backlog screen.
void CloseBacklogByPlayer(EngineState& state);
// A button pressed while the backlog screen is open.
void BacklogButtonDown(EngineState& state, bool left);
void BacklogButtonUp(EngineState& state);
void BacklogPointerMoved(EngineState& state);
void BacklogWheelTurned(EngineState& state, int delta);
void BacklogIdleTick(EngineState& state);

// The wheel turned away from the player in normal play: the page review, or
// the backlog screen when the player chose it for the wheel.
void WheelUpInPlay(EngineState& state);
// The Left key in normal play.
void EnterPageReview(EngineState& state);
// The page review's handlers.
void ReviewMouseDown(EngineState& state, bool left);
void ReviewWheel(EngineState& state, int delta);
void ReviewKeyDown(EngineState& state, int key);

// The right-button action that shows the panic picture.
void ShowPanic(EngineState& state);
// Any button while the panic picture is shown takes it away: true then.
bool LeavePanicOnClick(EngineState& state);

}  // namespace vellum
