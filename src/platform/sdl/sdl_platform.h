#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input_event.h"
#include "platform/message_box.h"

namespace vellum {

// SDL's video, timer and event subsystems, up for the lifetime of this object.
class SdlSession {
  public:
    SdlSession() = default;
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    ~SdlSession();
    // Whether the environment names a display server (DISPLAY or
    // WAYLAND_DISPLAY). Without one SDL would fall back to a driver that
    // shows nothing, so the engine does not start a window at all.
    static bool DisplayNamed();
    // False with `error` set when no display can be reached.
    bool Start(std::string& error);
    // Milliseconds since SDL started.
    static std::uint64_t Ticks();

  private:
    bool started_ = false;
};

class SdlClock : public Clock {
  public:
    SdlClock();
    std::uint64_t NowMs() override;
    void SleepUntilMs(std::uint64_t deadline) override;
    std::uint64_t WallClockSeconds() override;
    CalendarTime LocalTime() override;

  private:
    std::uint64_t start_;
};

// The game window: the 800x600 window picture is uploaded to a texture and
// scaled to the window with its aspect ratio kept (letterboxed), HiDPI-aware.
class SdlDisplay : public Display {
  public:
    ~SdlDisplay() override;
    // Creates the window at `scale` times 800x600. False with `error` set when
    // no window can be had.
    bool open(int scale, std::string& error);
    void Present(const PixelView& frame) override;
    void PresentRect(const PixelView& frame, int x, int y, int width, int height) override;
    void SetCaption(const std::string& utf8) override;
    bool SaveScreenshot(const std::string& path) override;
    DesktopInfo Desktop() override;
    WindowGeometry Geometry() override;
    void SetGeometry(const WindowGeometry& geometry) override;
    void SetBorder(WindowBorder border) override;
    bool EnterExclusiveMode(int width, int height, int bitsPerPixel) override;
    void LeaveExclusiveMode() override;
    SDL_Window* window() const { return window_; }
    // Re-shows the last picture (after an expose).
    void Repaint();
    // True shortly after the display mode changed: the resizes that the
    // change itself causes are not the player's.
    bool ModeChangeSettling() const { return SDL_GetTicks64() < settleUntil_; }
    // The first time a picture reached the screen, in SDL ticks (0: never).
    std::uint64_t FirstPresentTicks() const { return firstPresentTicks_; }

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::vector<std::uint8_t> last_;
    int lastStride_ = 0;
    std::uint64_t firstPresentTicks_ = 0;
    std::uint64_t settleUntil_ = 0;
};

class SdlEventSource : public EventSource {
  public:
    explicit SdlEventSource(SdlDisplay& display) : display_(display) {}
    bool Poll(InputEvent& event) override;
    void MousePosition(int& x, int& y) override {
        x = mouseX_;
        y = mouseY_;
    }

  private:
    bool Translate(const SDL_Event& sdl, InputEvent& event);
    SdlDisplay& display_;
    int mouseX_ = 0, mouseY_ = 0;
};

class SdlMessageBox : public MessageBoxHost {
  public:
    explicit SdlMessageBox(SdlDisplay& display) : display_(display) {}
    // The box blocks this thread; `whileOpen` runs on a thread of its own meanwhile.
    MessageAnswer Ask(const std::string& textUtf8, const std::string& captionUtf8, MessageButtons buttons,
                      const WhileOpen& whileOpen) override;

  private:
    SdlDisplay& display_;
};

}  // namespace vellum
