#pragma once
#include "resources/game_definition.h"

namespace vellum {

struct MenusContext;
struct QuickButtonState;

// The auto-speed gauge: a face with one dot per level from the current one
// up to SPD_MAX, so a faster (lower) level shows more dots.

enum GaugePlacement : int { kGaugeNone = 0, kGaugeInWindow = 1, kGaugeByWindow = 2, kGaugeOnStage = 3 };

struct GaugePoint {
    int x = 0, y = 0;
};
// Dots drawn for `level` (1 ... SPD_MAX): SPD_MAX - level + 1, none outside.
int GaugeDotCount(const GameDefinition& definition, int level);
// Where dot i (0-based) lies inside the gauge: in a row from the left, or
// stacked from the bottom up when SPD_DIR is 0.
GaugePoint GaugeDotPosition(const GameDefinition& definition, int dot);

// The level a click at (x, y) inside a gauge of `width` x `height` at
// (gaugeX, gaugeY) asks for: 0 one slower, SPD_MAX + 1 one faster, else the
// level itself; -1 when the click missed the gauge.
int GaugeLevelAt(const GameDefinition& definition, int gaugeX, int gaugeY, int width, int height, int x,
                 int y);

// Draws the gauge into its work picture and places it by SPD_TW and the
// redraw mode (see RedrawQuickButtons).
void RedrawAutoGauge(MenusContext& context, QuickButtonState& buttons, int mode);
// A left click while auto mode runs: true when it hit the gauge and changed
// the level.
bool GaugeClick(MenusContext& context, QuickButtonState& buttons, int x, int y);
// A left click in play: the gauge hears it only while auto mode runs, skip
// is off and the text window is shown. True when the gauge took it.
bool GaugeTakesClick(MenusContext& context, QuickButtonState& buttons, int x, int y);

}  // namespace vellum
