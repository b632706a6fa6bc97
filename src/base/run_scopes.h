#pragma once
#include "base/engine_host.h"
#include "base/run_state.h"

namespace vellum {

// The menu lock has several holders at once (an animation inside the hidden
// window, a prompt over the backlog, the banner after a save during a
// replay), and they let go in any order: the lock is a count, and MenuLock
// says whether anyone holds it. Nothing clears it outright.
inline void HoldMenuLock(RunState& run) {
    ++run.menuLockHolders;
    run.MenuLock = true;
}

inline void ReleaseMenuLock(RunState& run) {
    if (run.menuLockHolders > 0) --run.menuLockHolders;
    run.MenuLock = run.menuLockHolders > 0;
}

// Holds the menu lock while it lives; the window shows the menus disabled at
// once, and enabled again at once when the scope ends.
class MenuLockScope {
  public:
    MenuLockScope(RunState& run, EngineHost& host) : run_(run), host_(host) {
        HoldMenuLock(run_);
        host_.MenusChanged();
    }
    ~MenuLockScope() {
        ReleaseMenuLock(run_);
        host_.MenusChanged();
    }
    MenuLockScope(const MenuLockScope&) = delete;
    MenuLockScope& operator=(const MenuLockScope&) = delete;

  private:
    RunState& run_;
    EngineHost& host_;
};

// Busy while it lives (the script and the timer's story work wait), put back
// as it was after.
class BusyScope {
  public:
    explicit BusyScope(RunState& run) : run_(run), wasBusy_(run.Busy) { run_.Busy = true; }
    ~BusyScope() { run_.Busy = wasBusy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    RunState& run_;
    bool wasBusy_;
};

// The run of an effect that pumps the window itself: while it lasts the
// script and the clocks wait (Busy) and a click or the close request reaches
// it only as EffectInterrupt. A click left over from an earlier effect does
// not end it; a close request not yet asked about does (the player is asked
// once the effects are over). Busy and EffectPumping are put back as they
// were, so effects nest (a cross-fade inside a transition). The interrupt is
// left for the caller to settle.
class PumpedEffectScope {
  public:
    explicit PumpedEffectScope(RunState& run)
        : run_(run), wasBusy_(run.Busy), wasPumping_(run.EffectPumping) {
        run_.Busy = true;
        run_.EffectPumping = true;
        if (run_.EffectInterrupt == kInterruptClick) run_.EffectInterrupt = kInterruptNone;
    }
    ~PumpedEffectScope() {
        run_.Busy = wasBusy_;
        run_.EffectPumping = wasPumping_;
    }
    PumpedEffectScope(const PumpedEffectScope&) = delete;
    PumpedEffectScope& operator=(const PumpedEffectScope&) = delete;

  private:
    RunState& run_;
    bool wasBusy_;
    bool wasPumping_;
};

}  // namespace vellum
