#pragma once
#include <cstdint>

#include "base/screen.h"
#include "graphics/surface.h"

namespace vellum {

struct GameDefinition;
struct MenusContext;

// The game's own configuration screen: a full-window picture with buttons,
// switches, sliders and a speed bar whose lit looks are copied from a second
// picture. Its items, numbered in the order the game definition lays them
// out; the hit test tries them in a fixed order of its own.
enum ConfigItem : int {
    kConfigNoItem = 0,
    kConfigWindowMode = 1,
    kConfigFullScreen,
    kConfigGraphicsNormal,
    kConfigGraphicsFast,
    kConfigTextTyped,
    kConfigTextFast,
    kConfigStopAtUnread,
    kConfigSkipAll,
    kConfigDetail,  // closes the screen and opens the settings dialog
    kConfigClose,
    kConfigFirstSlider,  // master, voices, effects, music: 11 ... 14
    kConfigVoiceTest = 15,
    kConfigVolumeDefaults,
    kConfigWheelReview,
    kConfigWheelBacklog,
    kConfigAutoBar,
    kConfigFirstRightClick,     // the right button's five actions: 20 ... 24
    kConfigFirstCategory = 25,  // effect categories SE0 ... SE4: 25 ... 29
    kConfigMusicSwitch = 30,
    kConfigVoiceSwitch,
    kConfigEffectSwitch,
    kConfigSecondVoiceSwitch,
    kConfigFirstSceneOption,  // three groups of three buttons: 34 ... 42
    kConfigAllDefaults = 43,
};

// What a click asked of the screen that runs only at the next idle pass,
// since the slide out waits on the clock.
enum class ConfigRequest { None, Close, CloseForDialog };

struct ConfigScreenState {
    Surface base, lit;       // the screen and its lit look
    Surface volumeKnob;      // colour left, opacity right
    Surface autoKnob;        // the same; may be absent
    Surface keptBackBuffer;  // the window picture at opening, put back at closing
    Surface slideOld;        // what the slides uncover
    int hovered = kConfigNoItem;
    int dragged = 0;  // 0, a slider 1 ... 4, or 5 for the auto bar
    int autoOffset = 0;
    int knobWidth = 0;  // half the volume knob picture
    int screenModeAtOpen = 0;
    ConfigRequest request = ConfigRequest::None;
};

// Both picture names are given: the game has the screen.
bool ConfigScreenDefined(const GameDefinition& definition);

// Loads the pictures and slides the screen in over the stage (busy while
// it slides). False, with nothing changed, when a picture cannot be loaded.
// The caller has set the menu lock.
bool OpenConfigScreen(MenusContext& context, ConfigScreenState& screen);
// Slides the screen out, puts the stage back, stores the settings and
// switches the screen mode when it changed; clears the menu lock, which the
// caller then shows in the menus.
void CloseConfigScreen(MenusContext& context, ConfigScreenState& screen);

void ConfigMouseMove(MenusContext& context, ConfigScreenState& screen, int x, int y);
void ConfigMouseDown(MenusContext& context, ConfigScreenState& screen, int x, int y);
void ConfigMouseUp(MenusContext& context, ConfigScreenState& screen);

// The item at (x, y), or kConfigNoItem; areas are half-open.
int ConfigItemAt(const GameDefinition& definition, int x, int y);
// A volume slider's value in the store's unit (-3000 ... 0) for a pointer
// `relativeX` pixels right of the track's start.
int SliderValueAt(int relativeX, int trackLength, int knobWidth);
// The auto knob's offset for a resumed auto speed, and the reverse.
int AutoKnobOffset(const GameDefinition& definition, int resumedSpeed);
int AutoSpeedAtOffset(const GameDefinition& definition, int offset);

// One frame of a slide: `topRows` rows of `top` squeezed into the top of
// `frame`, and all of `bottom` squeezed into the rest.
void BuildSlideFrame(const Surface& top, const Surface& bottom, int topRows, Surface& frame);

// The open configuration screen on the screen stack: it covers the stage,
// takes every button, key and wheel turn, and holds the timer. Its requests
// to close run at the next idle pass (the core's pending actions).
class ConfigurationScreen final : public Screen {
  public:
    ConfigurationScreen(MenusContext& context, ConfigScreenState& screen, ScreenHost& host)
        : context_(context), screen_(screen), host_(host) {}
    const char* Name() const override { return "configuration screen"; }
    bool IsOpen() const override;
    bool LocksMenus() const override { return true; }
    bool HoldsTimer() const override { return true; }
    IdleOutcome IdlePass(std::uint64_t) override { return IdleOutcome::Taken; }
    bool ButtonDown(bool leftButton) override;
    bool ButtonUp(bool leftButton) override;
    bool PointerMoved(int x, int y) override;
    bool Wheel(int) override { return true; }
    bool KeyDown(int) override { return true; }
    bool KeyPress(char32_t) override { return true; }

  private:
    MenusContext& context_;
    ConfigScreenState& screen_;
    ScreenHost& host_;
};

}  // namespace vellum
