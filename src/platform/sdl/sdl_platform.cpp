#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

#include "platform/png_writer.h"

namespace vellum {

SdlSession::~SdlSession() {
    if (started_) SDL_Quit();
}

namespace {

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Drivers that show nothing to anyone; SDL may settle on one when no display
// server answers. Only taken when the user asks for it by name.
bool IsInvisibleDriver(const char* name) {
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
    return CalendarTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                        local.tm_hour,        local.tm_min,     local.tm_sec};
}

void SdlClock::SleepUntilMs(std::uint64_t deadline) {
    std::uint64_t now = NowMs();
    if (deadline > now) SDL_Delay(Uint32(deadline - now));
}

SdlDisplay::~SdlDisplay() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

bool SdlDisplay::open(int scale, std::string& error) {
    scale = std::clamp(scale, 1, 8);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window_ = SDL_CreateWindow("起動中", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800 * scale,
                               600 * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = SDL_GetError();
        return false;
    }
    // Logical size keeps the aspect ratio and maps mouse positions back to
    // stage coordinates.
    SDL_RenderSetLogicalSize(renderer_, 800, 600);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STREAMING, 800, 600);
    if (!texture_) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return true;
}

void SdlDisplay::Present(const PixelView& frame) {
    if (!texture_ || frame.width != 800 || frame.height != 600) return;
    lastStride_ = frame.stride;
    last_.assign(frame.pixels, frame.pixels + std::size_t(frame.stride) * 600);
    SDL_UpdateTexture(texture_, nullptr, frame.pixels, frame.stride);
    Repaint();
    if (firstPresentTicks_ == 0) firstPresentTicks_ = SDL_GetTicks64();
}

void SdlDisplay::PresentRect(const PixelView& frame, int x, int y, int width, int height) {
    if (!texture_ || frame.stride != lastStride_ || last_.size() != std::size_t(frame.stride) * 600) {
        Present(frame);
        return;
    }
    const std::size_t stride = std::size_t(frame.stride);
    const std::size_t offset = std::size_t(y) * stride + std::size_t(x) * 3;
    for (int r = 0; r < height; ++r)
        std::memcpy(last_.data() + offset + std::size_t(r) * stride,
                    frame.pixels + offset + std::size_t(r) * stride, std::size_t(width) * 3);
    const SDL_Rect rect{x, y, width, height};
    SDL_UpdateTexture(texture_, &rect, frame.pixels + offset, frame.stride);
    Repaint();
}

void SdlDisplay::Repaint() {
    if (!renderer_) return;
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlDisplay::SetCaption(const std::string& utf8) {
    if (window_) SDL_SetWindowTitle(window_, utf8.c_str());
}

bool SdlDisplay::SaveScreenshot(const std::string& path) {
    if (last_.empty()) {
        std::vector<std::uint8_t> black(800 * 600 * 3, 0);
        return WritePng(path, PixelView{black.data(), 800, 600, 2400});
    }
    return WritePng(path, PixelView{last_.data(), 800, 600, lastStride_});
}

DesktopInfo SdlDisplay::Desktop() {
    SDL_DisplayMode mode{};
    int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) != 0) return {};
    return {mode.w, mode.h};
}

WindowGeometry SdlDisplay::Geometry() {
    WindowGeometry g;
    if (!window_) return g;
    SDL_GetWindowPosition(window_, &g.left, &g.top);
    SDL_GetWindowSize(window_, &g.width, &g.height);
    return g;
}

void SdlDisplay::SetGeometry(const WindowGeometry& g) {
    if (!window_) return;
    SDL_SetWindowSize(window_, g.width, g.height);
    SDL_SetWindowPosition(window_, g.left, g.top);
}

void SdlDisplay::SetBorder(WindowBorder border) {
    if (!window_) return;
    SDL_SetWindowBordered(window_, border == WindowBorder::None ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowResizable(window_, border == WindowBorder::Sizeable ? SDL_TRUE : SDL_FALSE);
}

bool SdlDisplay::EnterExclusiveMode(int width, int height, int bitsPerPixel) {
    if (!window_) return false;
    settleUntil_ = SDL_GetTicks64() + 500;
    int index = SDL_GetWindowDisplayIndex(window_);
    if (index < 0) index = 0;
    for (int i = 0, n = SDL_GetNumDisplayModes(index); i < n; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(index, i, &mode) != 0) continue;
        if (mode.w != width || mode.h != height || int(SDL_BITSPERPIXEL(mode.format)) != bitsPerPixel)
            continue;
        if (SDL_SetWindowDisplayMode(window_, &mode) == 0 &&
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0)
            return true;
    }
    // Wayland compositors and many X setups offer no 800x600 mode: a
    // desktop-sized full screen with the stage scaled stands in.
    return SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

void SdlDisplay::LeaveExclusiveMode() {
    settleUntil_ = SDL_GetTicks64() + 500;
    if (window_) SDL_SetWindowFullscreen(window_, 0);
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
    if (key >= SDLK_F1 && key <= SDLK_F12) return kKeyF1 + int(key - SDLK_F1);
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
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl)) {
        if (Translate(sdl, event)) return true;
    }
    return false;
}

bool SdlEventSource::Translate(const SDL_Event& sdl, InputEvent& event) {
    using T = InputEvent::Type;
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
            if (sdl.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !display_.ModeChangeSettling()) {
                event.type = T::Resize;
                return true;
            }
            return false;
        case SDL_MOUSEMOTION:
            mouseX_ = std::clamp(sdl.motion.x, 0, 799);
            mouseY_ = std::clamp(sdl.motion.y, 0, 599);
            event.type = T::MouseMove;
            event.x = mouseX_;
            event.y = mouseY_;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            event.type = sdl.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
            event.button = TranslateButton(sdl.button.button);
            mouseX_ = std::clamp(sdl.button.x, 0, 799);
            mouseY_ = std::clamp(sdl.button.y, 0, 599);
            event.x = mouseX_;
            event.y = mouseY_;
            return event.button != MouseButton::None;
        case SDL_MOUSEWHEEL:
            if (sdl.wheel.y == 0) return false;
            event.type = T::Wheel;
            event.wheel = sdl.wheel.y > 0 ? 1 : -1;
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            event.type = sdl.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
            event.key = TranslateKey(sdl.key.keysym.sym);
            event.repeat = sdl.key.repeat != 0;
            return event.key != kKeyNone;
        case SDL_TEXTINPUT:
            event.type = T::Text;
            event.text = sdl.text.text;
            return true;
        default:
            return false;
    }
}

namespace {

// Runs `work` every period on a thread of its own from construction until
// destruction (nothing when `work` is empty).
class PeriodicWork {
  public:
    PeriodicWork(const WhileOpen& work, std::chrono::milliseconds period) {
        if (!work) return;
        thread_ = std::thread([this, &work, period] {
            std::unique_lock lock(mutex_);
            while (!wakeUp_.wait_for(lock, period, [this] { return stopping_; })) work();
        });
    }
    PeriodicWork(const PeriodicWork&) = delete;
    PeriodicWork& operator=(const PeriodicWork&) = delete;
    ~PeriodicWork() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wakeUp_.notify_one();
        thread_.join();
    }

  private:
    std::mutex mutex_;
    std::condition_variable wakeUp_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace

MessageAnswer SdlMessageBox::Ask(const std::string& textUtf8, const std::string& captionUtf8,
                                 MessageButtons buttons, const WhileOpen& whileOpen) {
    PeriodicWork keepGoing(whileOpen, std::chrono::milliseconds(kWhileOpenPeriodMs));
    std::vector<SDL_MessageBoxButtonData> data;
    switch (buttons) {
        case MessageButtons::Ok:
            data = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                     int(MessageAnswer::Ok), "OK"}};
            break;
        case MessageButtons::OkCancel:
            data = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, int(MessageAnswer::Ok), "OK"},
                    {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, int(MessageAnswer::Cancel), "キャンセル"}};
            break;
        case MessageButtons::YesNo:
            data = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, int(MessageAnswer::Yes), "はい"},
                    {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, int(MessageAnswer::No), "いいえ"}};
            break;
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = display_.window();
    box.title = captionUtf8.c_str();
    box.message = textUtf8.c_str();
    box.numbuttons = int(data.size());
    box.buttons = data.data();
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0)
        return buttons == MessageButtons::YesNo ? MessageAnswer::No
               : buttons == MessageButtons::Ok  ? MessageAnswer::Ok
                                                : MessageAnswer::Cancel;
    return MessageAnswer(pressed);
}

}  // namespace vellum
