#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine_state.h"
#include "core/main_window.h"
#include "core/play_modes.h"
#include "core/screen_stack.h"
#include "script/script_fixture.h"

namespace vellum::test {

// A script engine with a menu layout: plates of 240 x 40 (short) and
// 480 x 40 (wide) over white masks, the stack centred on y = 300 with a
// pitch of 60, so three plates span y 210 ... 390 and x 280 ... 520.
class ChoiceFixture : public ScriptFixture {
  protected:
    static constexpr int kShortWidth = 240, kWideWidth = 480, kPlateHeight = 40;
    static constexpr std::uint8_t kPlateShade = 60, kHighlightShade = 200;

    ChoiceFixture() { ResetLayout(); }

    void ResetLayout() {
        GameDefinition& d = state->definition;
        d.SELECT_Y_POS = 300;
        d.SELECT_Y_PITCH = 60;
        d.SELECT_EXPAND = 10;
        d.FONT_SIZE = 24;
        d.TX2_OFS_Y = 60;
        d.TX2_PITCH_Y = 38;
        ChoicePlates& p = state->choices.plates;
        p.shortNormal = Plate(kShortWidth, kPlateShade);
        p.shortHighlighted = Plate(kShortWidth, kHighlightShade);
        p.wideNormal = Plate(kWideWidth, kPlateShade);
        p.wideHighlighted = Plate(kWideWidth, kHighlightShade);
    }

    // A plate in its upper half over an opaque mask.
    static Surface Plate(int width, std::uint8_t shade) {
        Surface s(width, kPlateHeight * 2);
        for (int y = 0; y < s.height(); ++y)
            std::fill_n(s.row(y), width * 3, y < kPlateHeight ? shade : std::uint8_t(255));
        return s;
    }

    // Starts the lines and runs up to (and through) the first command that ends the step.
    void Open(const std::vector<std::string>& lines) {
        start(lines);
        step();
    }
    void MoveTo(int x, int y) { PBMouseMove(*state, x, y); }
    void ClickAt(int x, int y, bool left = true) {
        state->run.ClickDebounce = 0;
        PBMouseMove(*state, x, y);
        PBMouseDown(*state, left);
    }
    // The interpreter after a decision: the branch and what follows, to the script's end.
    void RunOn() { step(); }
    const ChoiceMenu& menu() { return state->choices.menu; }
    std::string EntryText(int k) { return Utf8(NameView(menu().entries[std::size_t(k - 1)].text)); }
    std::int32_t V(int n) { return state->vars.V(n); }
};

}  // namespace vellum::test
