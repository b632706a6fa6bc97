// Feeds arbitrary bytes to the game definition reader as loaded script lines.
#include <cstddef>
#include <cstdint>
#include <span>

#include "resources/game_definition.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vellum::GameDefinition definition;
    vellum::ReadGameDefinition(std::span<const std::uint8_t>(data, size), definition);
    return 0;
}
