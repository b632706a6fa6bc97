#pragma once
#include "base/run_state.h"
#include "graphics/frame_pacer.h"
#include "graphics/graphics_context.h"

namespace vellum {

// The run of one long effect: while it lasts the script and the clocks wait
// (Busy) and a click or the close request is taken as an interrupt
// (EffectPumping); the pacer starts from now. The flags are put back as they
// were when it ends.
class LongEffect {
  public:
    explicit LongEffect(GraphicsContext& context)
        : context_(context), wasBusy_(context.run.Busy), wasPumping_(context.run.EffectPumping) {
        context.run.Busy = true;
        context.run.EffectPumping = true;
        context.run.EffectInterrupt = kInterruptNone;
        ResetFramePacer(context);
    }
    ~LongEffect() {
        context_.run.Busy = wasBusy_;
        context_.run.EffectPumping = wasPumping_;
    }
    LongEffect(const LongEffect&) = delete;
    LongEffect& operator=(const LongEffect&) = delete;

    // The window is closing or was asked to close: the effect ends now, so
    // the question or the exit comes without waiting for it.
    bool Closing() const {
        return context_.run.EffectInterrupt == kInterruptClose || context_.host.WindowClosed();
    }
    bool Interrupted() const { return context_.run.EffectInterrupt != kInterruptNone || Closing(); }

  private:
    GraphicsContext& context_;
    bool wasBusy_;
    bool wasPumping_;
};

}  // namespace vellum
