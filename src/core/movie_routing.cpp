/*
 * Gives the movie panel first claim on timer ticks, idle passes, mouse input and repaints while a
 * movie is shown. Otherwise each call returns false or does nothing, so the caller handles the
 * event. Menus are refreshed when a tick or click reports a change.
 */
#include "core/movie_routing.h"

#include "core/engine_state.h"
#include "core/menu_commands.h"
#include "graphics/movie_playback.h"
#include "platform/input_event.h"

namespace vellum {

void MovieIdlePass(EngineState& state) {
    if (MovieShown(state.movie)) MovieIdleStep(state);
}

bool MovieTimerTick(EngineState& state) {
    if (!MovieShown(state.movie)) return false;
    if (MovieTick(state)) RefreshMenus(state);
    return true;
}

bool RouteMovieInput(EngineState& state, const InputEvent& event) {
    using T = InputEvent::Type;
    if (!MovieShown(state.movie)) return false;
    const bool mouse = event.type == T::MouseDown || event.type == T::MouseUp || event.type == T::MouseMove ||
                       event.type == T::Wheel;
    // Key events are left to the caller; every mouse event is swallowed, even one that does
    // nothing.
    if (!mouse) return false;
    // The panel's click is the left button's release over it.
    if (event.type == T::MouseUp && event.button == MouseButton::Left && MovieClick(state))
        RefreshMenus(state);
    return true;
}

bool RepaintMoviePanel(EngineState& state) {
    if (!MovieShown(state.movie)) return false;
    RepaintMovie(state);
    return true;
}

}  // namespace vellum
