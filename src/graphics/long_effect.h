#pragma once
#include "base/run_scopes.h"
#include "base/run_state.h"
#include "graphics/frame_pacer.h"
#include "graphics/graphics_context.h"

namespace vellum {

// The run of one long effect: a pumped-effect scope whose pacer starts
// from now.
class LongEffect {
  public:
    explicit LongEffect(GraphicsContext& context) : context_(context), scope_(context.run) {
        ResetFramePacer(context);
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
    PumpedEffectScope scope_;
};

}  // namespace vellum
