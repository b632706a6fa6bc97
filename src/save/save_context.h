#pragma once
#include <array>
#include <cstdint>

#include "save/system_data.h"
#include "text/text_context.h"

namespace vellum {

// What the save/load dialog remembers between showings: the slot chosen
// last, and the column the list was sorted by (-1 none) and its direction.
struct SaveDialogMemory {
    int slot = 1;
    int sortColumn = -1;
    bool sortDescending = false;
};

// What the saving layer keeps of its own between saves and loads.
struct SaveState {
    // The reserved block of a slot and the reserved flag of its interpreter
    // record: no part of the engine reads them, but a load takes them and
    // the next save writes them back, so what other tools keep there stays.
    std::array<std::uint8_t, 1024> reserved{};
    bool reservedFlag = false;
    SaveDialogMemory dialog;
};

// What saving and loading work on: the whole text layer (and through it the
// graphics, sound and script layers below), the system data, and the save
// layer's own state.
struct SaveContext {
    TextContext& text;
    SystemDataContext& systemData;
    SaveState& save;

    operator TextContext&() const { return text; }
    operator GraphicsContext&() const { return text.graphicsContext; }
    operator SoundContext&() const { return text.graphicsContext.soundContext; }
    operator ScriptContext&() const { return text.graphicsContext.scriptContext; }
    operator ExpressionContext&() const { return text.graphicsContext.scriptContext; }
    operator SystemDataContext&() const { return systemData; }
};

}  // namespace vellum
