// Feeds arbitrary bytes to the line interpreter as a whole script.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine_rig.h"

using fuzz_rig::FuzzEngine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzEngine engine;
    vellum::EngineState& state = engine.Fresh();
    vellum::ScriptBuffer& script = state.script;
    const std::size_t length = std::min(size, script.main.size());
    std::copy(data, data + length, script.main.begin());
    script.length = std::int32_t(length);
    state.run.ScriptRunning = true;
    // A few input bytes choose the play mode the script runs under.
    if (size > 0) state.run.SkipMode = data[0] & 1;
    if (size > 1) state.run.AutoSpeed = data[1] & 3;
    fuzz_rig::PlaySteps(engine, state);
    return 0;
}
