#pragma once
#include <string_view>

#include "save/slot_file.h"

namespace vellum {

struct SaveContext;
struct VariableBanks;
struct SettingsStore;

// The running game as a slot file holds it, every section but the header:
// variables, read marks, the interpreter's place, the text page and its
// history, the backlog, the stage and sound names, and the stage's
// thumbnail. Where the game resumes (record entry 26) is the next line to
// interpret; while a choice or another interactive element waits, or on the
// map screen, it is the start of the current line (or where `backto` marked
// the script), so the element is offered again.
SlotImage CaptureSlot(SaveContext& context);

// The data half of a load: every bank, record entry, text, name and page
// of `image` replaces the engine's own, except what the resume puts in
// place afterwards (entries 23, 24 and 26 and the script's bytes). The run
// state's play modes are left off. `image` has passed DecodeSlot.
void ApplySlot(SaveContext& context, const SlotImage& image);

// String variables 0 ... 2 from the player names in the settings, each cut
// between characters to fit its 64-byte variable.
void CopyPlayerNames(const SettingsStore& settings, VariableBanks& vars);

}  // namespace vellum
