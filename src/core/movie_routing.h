#pragma once

namespace vellum {

struct EngineState;
struct InputEvent;

// Where the frame loop, the timer and the input meet the movie player.

// Each idle pass while a movie shows: its pictures and sound.
void MovieIdlePass(EngineState& state);
// The timer's movie countdown; true while a movie shows, and then the tick
// does nothing else.
bool MovieTimerTick(EngineState& state);
// The panel covers the stage while a movie shows: it takes every mouse event
// (a left click ends the movie after its grace ticks). True when it took the
// event.
bool RouteMovieInput(EngineState& state, const InputEvent& event);
// The window was uncovered: true when the panel was shown again.
bool RepaintMoviePanel(EngineState& state);

}  // namespace vellum
