/*
 * Brings SDL up and down, keeps time, and turns SDL events into the engine's InputEvents.
 * SdlEventSource::Poll first hands out events the display's menus queued. It then feeds each SDL
 * event to ImGui and the display, and translates only those ImGui does not take. Pointer positions
 * pass through the display's StageRect both ways and are remembered in mouseX_ and mouseY_ for
 * MousePosition. SdlMessageBox only forwards to SdlDisplay::RunModal with its stop check.
 */
#include "platform/sdl/sdl_platform.h"

#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace vellum {

SdlSession::~SdlSession() {
    // SDL is shut down only when SDL_Init succeeded.
    if (started_) SDL_Quit();
}

namespace {

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    // A variable set to an empty value counts as unset.
    return value && *value;
}

// Drivers that show nothing to anyone; SDL may settle on one when no display
// server answers. Only taken when the user asks for it by name.
bool IsInvisibleDriver(const char* name) {
    // When SDL_VIDEODRIVER names a driver, any driver is accepted.
    if (!name || IsSet("SDL_VIDEODRIVER")) return false;
    return std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0;
}

}  // namespace

bool SdlSession::DisplayNamed() {
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

bool SdlSession::Start(std::string& error) {
    // SDL would turn SIGTERM and SIGINT into a quit event, which the engine
    // reads as the close button; the program entry handles them itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Set before the driver check, so SDL is still shut down when Start fails after a successful
    // init.
    started_ = true;
    if (IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        error = "no display server answers";
        return false;
    }
    return true;
}

std::uint64_t SdlSession::Ticks() {
    return SDL_GetTicks64();
}

// NowMs counts from this clock's construction, not from SDL's start.
SdlClock::SdlClock() : start_(SDL_GetTicks64()) {}

std::uint64_t SdlClock::NowMs() {
    return SDL_GetTicks64() - start_;
}

std::uint64_t SdlClock::WallClockSeconds() {
    return std::uint64_t(std::time(nullptr));
}

CalendarTime SdlClock::LocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return FixedCalendarTime(0);
    // tm_year counts from 1900 and tm_mon from 0. For example, 126 and 11 become year 2026, month
    // 12.
    return CalendarTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                        local.tm_hour,        local.tm_min,     local.tm_sec};
}

void SdlClock::SleepUntilMs(std::uint64_t deadline) {
    std::uint64_t now = NowMs();
    // A deadline already past returns at once.
    if (deadline > now) SDL_Delay(Uint32(deadline - now));
}

namespace {

int TranslateKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return kKeyCtrl;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return kKeyShift;
        case SDLK_TAB:
            return kKeyTab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return kKeyEnter;
        case SDLK_ESCAPE:
            return kKeyEscape;
        case SDLK_SPACE:
            return kKeySpace;
        case SDLK_BACKSPACE:
            return kKeyBackspace;
        case SDLK_UP:
            return kKeyUp;
        case SDLK_DOWN:
            return kKeyDown;
        case SDLK_LEFT:
            return kKeyLeft;
        case SDLK_RIGHT:
            return kKeyRight;
        case SDLK_PAGEUP:
            return kKeyPageUp;
        case SDLK_PAGEDOWN:
            return kKeyPageDown;
        case SDLK_HOME:
            return kKeyHome;
        case SDLK_END:
            return kKeyEnd;
        default:
            break;
    }
    // SDL's F1 to F12 codes run consecutively, so F5 maps to kKeyF1 + 4.
    if (key >= SDLK_F1 && key <= SDLK_F12) return kKeyF1 + int(key - SDLK_F1);
    // Remaining printable ASCII keys pass through as their own code, for example 'a' as 97. Space
    // is handled above.
    if (key > 32 && key < 127) return int(key);
    return kKeyNone;
}

MouseButton TranslateButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            return MouseButton::None;
    }
}

}  // namespace

bool SdlEventSource::Poll(InputEvent& event) {
    // Menu events come first, so a choice from the last frame precedes newer input.
    if (display_.TakeMenuEvent(event)) return true;
    SDL_Event sdl;
    bool fed = false, taken = false;
    while (SDL_PollEvent(&sdl)) {
        // ImGui sees every event first; what it takes the stage never sees.
        display_.NoteTypedText(sdl);
        ImGui_ImplSDL2_ProcessEvent(&sdl);
        fed = true;
        // The composing text is shown in the dialog's field, and committed text clears it.
        if (sdl.type == SDL_TEXTEDITING) display_.SetComposition(sdl.edit.text);
        if (sdl.type == SDL_TEXTINPUT) display_.SetComposition("");
        // An event ImGui takes never reaches Translate. The first translated event returns at once
        // and leaves the rest in SDL's queue for the next Poll.
        if (display_.TakesEvent(sdl))
            taken = true;
        else if (Translate(sdl, event))
            return true;
    }
    // The menus answer the pointer only in frames of their own: the stage
    // may not change for a long time while the player browses them.
    if (taken || (fed && display_.WantsFrames()) || display_.FrameDue()) display_.Repaint();
    // Repaint draws a frame in which the menus can make a choice, so the queue is checked again.
    return display_.TakeMenuEvent(event);
}

bool SdlEventSource::WaitForEvent(std::uint64_t timeoutMs) {
    // A dialog or a menu under the pointer draws frames of its own.
    if (display_.WantsFrames() || display_.FrameDue()) return false;
    // The wait is capped at one second. A null event leaves whatever arrived in SDL's queue for
    // Poll.
    SDL_WaitEventTimeout(nullptr, int(std::min<std::uint64_t>(timeoutMs, 1000)));
    return true;
}

void SdlEventSource::DiscardPendingKeys() {
    // Pumping first brings pending OS events into the queue so the flush reaches them. Key-up
    // events are kept.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_KEYDOWN);
    SDL_FlushEvent(SDL_TEXTINPUT);
    SDL_FlushEvent(SDL_TEXTEDITING);
}

void SdlEventSource::WarpPointer(int x, int y) {
    if (!display_.window()) return;
    float wx = 0, wy = 0;
    display_.Stage().ToWindow(x, y, wx, wy);
    // SDL reports the warp as a motion event, which the next poll delivers.
    SDL_WarpMouseInWindow(display_.window(), int(std::lround(wx)), int(std::lround(wy)));
}

bool SdlEventSource::Translate(const SDL_Event& sdl, InputEvent& event) {
    using T = InputEvent::Type;
    // Cleared so no field of an earlier event carries over.
    event = InputEvent{};
    switch (sdl.type) {
        case SDL_QUIT:
            event.type = T::Close;
            return true;
        case SDL_WINDOWEVENT:
            if (sdl.window.event == SDL_WINDOWEVENT_EXPOSED) {
                event.type = T::Paint;
                return true;
            }
            if (sdl.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                sdl.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                event.type = sdl.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? T::FocusIn : T::FocusOut;
                return true;
            }
            if (sdl.window.event == SDL_WINDOWEVENT_LEAVE) {
                event.type = T::MouseLeave;
                return true;
            }
            // Resizes caused by a display-mode change are dropped while it settles.
            if (sdl.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !display_.ModeChangeSettling()) {
                event.type = T::Resize;
                return true;
            }
            return false;
        case SDL_MOUSEMOTION:
            // Positions are clamped into the 800x600 stage and remembered for MousePosition.
            display_.Stage().ToStage(sdl.motion.x, sdl.motion.y, mouseX_, mouseY_);
            event.type = T::MouseMove;
            event.x = mouseX_;
            event.y = mouseY_;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            event.type = sdl.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
            event.button = TranslateButton(sdl.button.button);
            display_.Stage().ToStage(sdl.button.x, sdl.button.y, mouseX_, mouseY_);
            event.x = mouseX_;
            event.y = mouseY_;
            // Unknown buttons are dropped, though the remembered position is still updated.
            return event.button != MouseButton::None;
        case SDL_MOUSEWHEEL:
            // Horizontal-only scrolling is dropped. Any vertical amount becomes one step up or
            // down.
            if (sdl.wheel.y == 0) return false;
            event.type = T::Wheel;
            event.wheel = sdl.wheel.y > 0 ? 1 : -1;
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            event.type = sdl.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
            event.key = TranslateKey(sdl.key.keysym.sym);
            event.repeat = sdl.key.repeat != 0;
            // Keys TranslateKey does not know are dropped.
            return event.key != kKeyNone;
        case SDL_TEXTINPUT:
            event.type = T::Text;
            event.text = sdl.text.text;
            return true;
        default:
            return false;
    }
}

MessageAnswer SdlMessageBox::Ask(const std::string& textUtf8, const std::string& captionUtf8,
                                 MessageButtons buttons, const WhileOpen& whileOpen) {
    // The stop check is passed along so an open box can give way when the program is asked to end.
    return display_.RunModal(textUtf8, captionUtf8, buttons, whileOpen, stopRequested_);
}

}  // namespace vellum
