#pragma once
#include <cstdint>
#include <optional>

namespace vellum {

struct EngineState;
struct InputEvent;
class Surface;

// The window's handlers and its message loop.

// The window's creation handler: runs the start-up sequence and sets the
// window caption to the game title.
void FormCreate(EngineState& state);
// Whether the window may close now; may ask the player.
bool FormCloseQuery(EngineState& state);
// The window closes: music stops and full screen is left.
void FormDestroy(EngineState& state);
// The window became the active window, or another one did: while it is not
// active, sounds do not start and music waits.
void FormActiveChanged(EngineState& state, bool active);
// Which window the sounds count as active: none without the focus, else the
// open dialog's (the settings or save/load dialog, or another) or the main one.
// Called when the focus changes and when a dialog opens or closes.
void UpdateActiveWindow(EngineState& state);
// The window was resized: a resize leaves full screen.
void FormResize(EngineState& state);
// Repaints the window from the picture the run mode shows.
void PBPaint(EngineState& state);

// Asks the window to close (the close button, or the engine itself): runs
// FormCloseQuery and, when it allows, FormDestroy.
void RequestClose(EngineState& state);
// The system asks the engine to end (a logout, kill, Ctrl+C): the window
// closes at once the way an allowed close does, without asking and whatever
// is running.
void TerminateRun(EngineState& state);

// A mouse, wheel or key event to the window's handlers (PBMouseDown, ...).
void RouteInput(EngineState& state, const InputEvent& event);

// Delivers due input events and due timer ticks. Long effects call it
// between their steps so clicks and the close request reach them.
void Pump(EngineState& state);

// Runs the window until it closes or, when given, until the clock reaches
// `stopAtMs`.
void RunMessageLoop(EngineState& state, std::optional<std::uint64_t> stopAtMs);

}  // namespace vellum
