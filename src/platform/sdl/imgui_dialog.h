#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/dialog_host.h"

namespace vellum {

// Draws the engine's open dialog as a Dear ImGui modal window centred over
// the window, and turns what the player does into dialog actions. It needs
// only an ImGui frame, no renderer, so it is drawn the same in tests.
class ImGuiDialog {
  public:
    // Takes the engine's view; a newly opened dialog starts with fresh fields.
    void Show(const DialogView& view);
    bool open() const { return view_.open; }
    // The input method's text being composed, shown in the active field.
    void SetComposition(std::string utf8) { composition_ = std::move(utf8); }
    // Draws the dialog in the current ImGui frame and appends the player's
    // actions of this frame.
    void Draw(std::vector<DialogAction>& actions);

  private:
    void DrawPages(std::vector<DialogAction>& actions);
    void DrawControls(int page, std::vector<DialogAction>& actions);
    void DrawControl(const DialogControl& control, std::vector<DialogAction>& actions);
    void DrawTextField(const DialogControl& control, std::vector<DialogAction>& actions);
    void DrawSlider(const DialogControl& control, std::vector<DialogAction>& actions);
    void DrawTable(const DialogControl& control, std::vector<DialogAction>& actions);
    void DrawKeys(std::vector<DialogAction>& actions);

    DialogView view_;
    int shownSerial_ = -1;
    bool needsOpen_ = false;
    int forcePage_ = -1;  // the tab to select, when the engine chose it
    bool scrollToSelection_ = false;
    int activeField_ = 0;   // the text field being edited: its text is ImGui's
    int activeSlider_ = 0;  // the slider being dragged: its value is ImGui's
    int sliderValue_ = 0;
    std::map<int, std::string> fields_;
    int caret_ = 0;  // in the field being edited, a byte offset
    std::string composition_;
};

}  // namespace vellum
