#pragma once
#include <array>
#include <cstdint>

#include "script/script_buffer.h"

namespace vellum {

struct ScriptContext;

// Where the story stood when a screen took over (a scene replay, the
// recollection screen): what it goes on from afterwards.
struct SavedStoryPosition {
    ScriptName name{};
    std::int32_t readPosition = 0;
    int depth = 0;
    std::array<CallStackEntry, kCallStackDepth> callStack{};
};

SavedStoryPosition SaveStoryPosition(const ScriptBuffer& script);

// Loads the saved script into the main buffer again and puts the read
// position, call depth and call stack back; the next step reads a new line.
// False (and logged) when the script cannot be loaded; the position is put
// back all the same.
bool RestoreStoryPosition(ScriptContext& context, const SavedStoryPosition& story);

}  // namespace vellum
