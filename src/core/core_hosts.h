#pragma once
#include <string>

#include "base/engine_host.h"
#include "base/screen.h"
#include "core/screen_stack.h"
#include "menus/quick_buttons.h"

namespace vellum {

struct EngineState;

// The core's side of EngineHost: the layers below reach the window handlers
// and the play modes through it; the screen stack tells it when screens come
// and go.
class CoreEngineHost final : public EngineHost, public ScreenStackListener {
  public:
    explicit CoreEngineHost(EngineState& state) : state_(state) {}
    void Pump() override;
    void RequestClose() override;
    void StopSkip() override;
    void MenusChanged() override;
    void ScreensChanged() override;
    void SettingsChanged() override;
    void RedrawQuickButtons() override;
    bool WindowClosed() const override;
    std::string SaveDirectory() const override;

  private:
    EngineState& state_;
};

// What the quick buttons do, as the core carries it out.
class CoreQuickButtonActions final : public QuickButtonActions {
  public:
    explicit CoreQuickButtonActions(EngineState& state) : state_(state) {}
    void StartSkip() override;
    void StopSkip() override;
    void HideTextWindow() override;
    void QuickSave() override;
    void OpenBacklog() override;
    void OpenSettings() override;
    void PageReview(bool forward) override;

  private:
    EngineState& state_;
};

// What the screens may ask of the core: the pointer and the quick buttons.
class CoreScreenHost final : public ScreenHost {
  public:
    explicit CoreScreenHost(EngineState& state) : state_(state) {}
    StagePoint Pointer() const override;
    void QuickButtonsHover(int x, int y) override;
    bool QuickButtonsTakeClick() override;
    void ResetQuickButtonHover() override;

  private:
    EngineState& state_;
};

}  // namespace vellum
