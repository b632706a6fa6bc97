// Loads save slots whose interpreter record, names, current line, text page
// and backlog hold anything into a running engine, then plays on: whatever
// a slot that passes the load's checks holds, the game resumes from it
// without a fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine_rig.h"
#include "save/save_game.h"
#include "save/slot_capture.h"
#include "save/slot_paths.h"

namespace {

// The parts of a slot an input overwrites, front to back.
struct Region {
    std::size_t offset, bytes;
};
constexpr Region kRegions[] = {
    {17570, 256},    // interpreter record
    {33874, 1024},   // names block
    {31826, 2048},   // current line
    {35538, 4000},   // text page, text and colours
    {17826, 14000},  // backlog
};

// A slot of a fresh game in the script every input resumes in.
std::vector<std::uint8_t> BaseSlot(fuzz_rig::FuzzEngine& engine) {
    vellum::EngineState& state = engine.Fresh();
    const auto script = fuzz_rig::SubScript();
    vellum::SetName(state.script.loadedName, "SUBMAIN");
    state.script.length = std::int32_t(script.size());
    return vellum::EncodeSlot(vellum::CaptureSlot(state));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz_rig::FuzzEngine engine;
    static const std::vector<std::uint8_t> base = BaseSlot(engine);
    std::vector<std::uint8_t> file = base;
    std::size_t used = 0;
    for (const Region& region : kRegions) {
        const std::size_t n = std::min(region.bytes, size - used);
        std::copy_n(data + used, n, file.begin() + std::ptrdiff_t(region.offset));
        used += n;
    }
    vellum::EngineState& state = engine.Fresh();
    if (!vellum::LoadGameFromBytes(state, file, "the fuzz input", vellum::kQuickSaveSlot, true)) return 0;
    fuzz_rig::PlaySteps(engine, state);
    return 0;
}
