#pragma once
#include <cstdint>

#include <string_view>
#include <vector>
#include "base/screen.h"

#include "extras/roll_script.h"

namespace vellum {

struct StaffRollContext;
struct StaffRollState;

// The second staff-roll player: full-screen pages that cross-fade into each
// other, large glyph text over a picture, waits on an absolute time line.
// It runs inside the command with RunMode 3; a click stops it.

// Plays roll script `name`; false, with nothing changed, when it cannot be read.
bool SrollPlay(StaffRollContext& context, std::string_view name);
// Plays steps already read.
void SrollPlaySteps(StaffRollContext& context, const std::vector<SrollStep>& steps);

// A click in RunMode 3: the second player stops (the first takes no clicks).
void SrollStop(StaffRollState& rolls);

// The page renderer of the frame loop and the timer in RunMode 3: the
// running cross-fade's step, mixed straight into the window picture; the
// fade's last mix also goes into BackBuffer. While the roll plays, the
// window picture is what the window shows. A turn that would show what the
// window already shows presents nothing.
void SrollRender(StaffRollContext& context);

// The staff rolls as RunMode 3's screen: the frame loop and the timer turn
// the page roll's renderer, a click stops it. The first roll runs inside its
// command and only pauses for the close prompt.
class StaffRollScreen final : public Screen {
  public:
    explicit StaffRollScreen(StaffRollContext& context) : context_(context) {}
    const char* Name() const override { return "staff roll"; }
    bool IsOpen() const override;
    IdleOutcome IdlePass(std::uint64_t passStartMs) override;
    bool TimerTick() override;
    bool ButtonDown(bool leftButton) override;
    // The page roll mixes its cross-fades straight into the window.
    bool Paint() override;

  private:
    StaffRollContext& context_;
};

}  // namespace vellum
