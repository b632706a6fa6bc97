#pragma once
#include <SDL.h>
#include <functional>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dialog_host.h"
#include "platform/display.h"
#include "platform/input_event.h"
#include "platform/menu_host.h"
#include "platform/message_box.h"
#include "platform/sdl/font_atlas.h"
#include "platform/sdl/imgui_dialog.h"
#include "platform/sdl/stage_layout.h"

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

// The game window: an OpenGL context where Dear ImGui draws the stage (the
// 800x600 window picture, a texture scaled with its aspect ratio kept) and
// over it the menus, the dialogs the engine hands over and the message boxes.
class SdlDisplay : public Display, public MenuHost, public DialogHost {
  public:
    ~SdlDisplay() override;
    // Creates the window at `scale` times 800x600. False with `error` set when
    // no window or no OpenGL context can be had.
    bool open(int scale, std::string& error);
    void Present(const PixelView& frame) override;
    void PresentRect(const PixelView& frame, int x, int y, int width, int height) override;
    void SetCaption(const std::string& utf8) override;
    bool SaveScreenshot(const std::string& path) override;
    DesktopInfo Desktop() override;
    WindowGeometry Geometry() override;
    void SetGeometry(const WindowGeometry& geometry) override;
    void SetBorder(WindowBorder border) override;
    std::vector<int> ExclusiveDepths(int width, int height) override;
    bool EnterExclusiveMode(int width, int height, int bitsPerPixel) override;
    bool EnterDesktopFullScreen() override;
    void LeaveExclusiveMode() override;
    void SetPointerShape(int shape) override;
    void ShowMenus(const MenuView& view) override;
    void ShowDialog(const DialogView& view) override;
    // Typed or composed text about to be drawn in a field: its characters
    // join the menus' font.
    void NoteTypedText(const SDL_Event& sdl);
    // The input method's text being composed, shown in the dialog's field.
    void SetComposition(std::string utf8) { dialog_.SetComposition(std::move(utf8)); }
    SDL_Window* window() const { return window_; }
    // Re-shows the last picture (after an expose) with the menus over it.
    void Repaint();
    // True while the menus or a box want frames of their own (a pop-up or a
    // menu is open, or the pointer is over them).
    bool WantsFrames() const;
    // An open dialog draws itself (its first frame only measures it, a
    // field's cursor blinks): it gets a frame every kDialogFrameMs even when
    // nothing else happens.
    bool FrameDue() const;
    // Whether ImGui takes this event from the stage (it saw it first).
    bool TakesEvent(const SDL_Event& sdl) const;
    const StageRect& Stage() const { return stage_; }
    // A choice or a closing that the menus made, oldest first.
    bool TakeMenuEvent(InputEvent& event);
    // Shows a modal box over the stage until it is answered, pumping events
    // into it and running `whileOpen` every kWhileOpenPeriodMs.
    MessageAnswer RunModal(const std::string& text, const std::string& caption, MessageButtons buttons,
                           const WhileOpen& whileOpen, const std::function<bool()>& stopRequested);
    // True shortly after the display mode changed: the resizes that the
    // change itself causes are not the player's.
    bool ModeChangeSettling() const { return SDL_GetTicks64() < settleUntil_; }
    // The first time a picture reached the screen, in SDL ticks (0: never).
    std::uint64_t FirstPresentTicks() const { return firstPresentTicks_; }

  private:
    struct Modal {
        std::string text, caption;
        MessageButtons buttons = MessageButtons::Ok;
        int answer = -1;
    };
    struct PopupState {
        bool opened = false;    // opened in ImGui for the engine's current pop-up
        bool answered = false;  // a choice or a closing went back already
    };
    bool OpenGl(std::string& error);
    void StartImGui();
    void Upload(const PixelView& frame, int x, int y, int width, int height);
    void UpdateFontTexture();
    void NoteDialogTexts(const DialogView& view);
    void RenderFrame();
    void DrawStage();
    void DrawMenuBar();
    void DrawButtonBar();
    void DrawPopup(const char* name, MenuEntryView::Menu menu, int parent, bool open, int x, int y,
                   PopupState& state);
    void DrawEntries(MenuEntryView::Menu menu, int parent);
    void DrawModal();
    void DrawDialog();
    void Choose(int id);
    // The stage's pointer shape over the arrow ImGui sets at every frame.
    void ApplyPointerShape();
    int DisplayIndex() const;
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    bool imgui_ = false;
    std::string fontPath_;  // the Japanese face of the menus ("" when none was found)
    FontAtlas fontAtlas_;
    unsigned texture_ = 0;
    bool stageUnscaled_ = false;  // the texture is filtered for a scaled stage
    StageRect stage_;
    float barHeight_ = 0;  // the menu bar's, in window coordinates (0: not shown)
    MenuView view_;
    PopupState popup_, buttonPopup_;
    Modal* modal_ = nullptr;
    ImGuiDialog dialog_;
    bool hovered_ = false;
    std::deque<InputEvent> menuEvents_;
    bool presented_ = false;  // the texture holds a picture of the engine's
    std::uint64_t firstPresentTicks_ = 0;
    std::uint64_t lastFrameTicks_ = 0;
    std::uint64_t settleUntil_ = 0;
    SDL_Cursor* stageCursor_ = nullptr;  // null: the default arrow
};

class SdlEventSource : public EventSource {
  public:
    explicit SdlEventSource(SdlDisplay& display) : display_(display) {}
    bool Poll(InputEvent& event) override;
    void MousePosition(int& x, int& y) override {
        x = mouseX_;
        y = mouseY_;
    }
    void DiscardPendingKeys() override;
    void WarpPointer(int x, int y) override;
    bool WaitForEvent(std::uint64_t timeoutMs) override;

  private:
    bool Translate(const SDL_Event& sdl, InputEvent& event);
    SdlDisplay& display_;
    int mouseX_ = 0, mouseY_ = 0;
};

class SdlMessageBox : public MessageBoxHost {
  public:
    // `stopRequested` says the system asks the program to end (a logout,
    // SIGTERM): an open box then takes its last button (Cancel or No) at
    // once, so the run can end the orderly way.
    SdlMessageBox(SdlDisplay& display, std::function<bool()> stopRequested)
        : display_(display), stopRequested_(std::move(stopRequested)) {}
    // The box blocks this thread, drawn in the window over the stage;
    // `whileOpen` runs on this thread between its frames.
    MessageAnswer Ask(const std::string& textUtf8, const std::string& captionUtf8, MessageButtons buttons,
                      const WhileOpen& whileOpen) override;

  private:
    SdlDisplay& display_;
    std::function<bool()> stopRequested_;
};

}  // namespace vellum
