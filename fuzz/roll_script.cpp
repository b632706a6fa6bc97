// Feeds arbitrary bytes to the readers of both kinds of staff-roll script,
// as loaded data-script lines, and checks what they promise the players.
#include <cstddef>
#include <cstdint>
#include <span>

#include "extras/roll_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    for (const vellum::RollStep& step : vellum::ReadRollScript(bytes)) {
        const auto& v = step.values;
        if (step.op == vellum::RollOp::Win && (v[2] <= v[0] || v[3] <= v[1])) __builtin_trap();
    }
    for (const vellum::SrollStep& step : vellum::ReadSrollScript(bytes)) {
        const int v = step.values[0];
        if (step.op == vellum::SrollOp::Dark && (v < 0 || v > 255)) __builtin_trap();
        if (step.op == vellum::SrollOp::Size && (v < 1 || v > vellum::kLargestRollGlyph)) __builtin_trap();
        if ((step.op == vellum::SrollOp::Gra || step.op == vellum::SrollOp::Moj) && v < 0) __builtin_trap();
    }
    return 0;
}
