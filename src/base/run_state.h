#pragma once
#include <cstdint>

namespace vellum {

// RunMode codes; saved with a game, so the numbers are fixed.
enum RunModeCode : int {
    kRunScript = 0,
    kRunWindowHidden = 1,
    kRunStaffRoll = 3,
    kRunMapControl = 4,
    kRunViewer = 6,
    kRunScrollEffect = 7,
    kRunRecollection = 8,
    kRunPageReview = 9,
};

// WaitKind codes: what the script waits for.
enum WaitKindCode : int {
    kWaitNone = 0,
    kWaitClickNewPage = 1,
    kWaitClickSamePage = 2,
    kWaitClickKeepVoice = 4,  // like 1, but the click does not stop the voice
    kWaitClickNoIcon = 5,     // like 1, without the click-wait icon
};

// The waits whose click turns the page.
inline bool IsNewPageWait(int kind) {
    return kind == kWaitClickNewPage || kind == kWaitClickKeepVoice || kind == kWaitClickNoIcon;
}

enum EffectInterruptCode : int {
    kInterruptNone = 0,
    kInterruptClick = 1,  // finish the running effect now
    kInterruptClose = 2,  // the window was asked to close
};

enum InteractionKindCode : int {
    kInteractionNone = 0,
    kInteractionChoice = 1,
    kInteractionChoiceFullText = 2,
    kInteractionClickMap = 4,
    kInteractionSelectionTree = 6,
};

// The engine-wide run-state values every subsystem reads; each is set by its
// owner subsystem.
struct RunState {
    int RunMode = kRunScript;
    int WaitKind = kWaitNone;
    int WaitTicks = 0;  // timed wait in timer ticks
    int CharDelay = 1;  // per-character pacing
    bool InstantText = false;
    int SkipMode = 0;   // 0 off, 1 skip
    int AutoSpeed = 0;  // 0 auto mode off, else its speed
    int AutoTicks = 0;  // auto-mode countdown of the current wait
    bool WaitForVoice = false;
    int HoldTicks = 0;  // idle passes to hold; negative: until a click
    bool ScriptRunning = false;
    bool Busy = false;
    bool EffectPumping = false;
    int EffectInterrupt = kInterruptNone;
    bool BacklogOpen = false;
    int DialogState = 0;
    int InteractionKind = kInteractionNone;
    bool ConfigOpen = false;
    bool MenuLock = false;  // true while menuLockHolders > 0 (see base/run_scopes.h)
    int menuLockHolders = 0;
    bool QuitRequested = false;
    bool StartPending = false;
    int ClickDebounce = 0;
    std::uint64_t IdleTicks = 0;
    std::uint64_t TimerTicks = 0;
};

}  // namespace vellum
