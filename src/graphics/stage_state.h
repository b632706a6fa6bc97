#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/blend.h"
#include "graphics/surface.h"
#include "graphics/window_shift.h"

namespace vellum {

constexpr int kCharacterCacheEntries = 5;
constexpr int kCharacterPositions = 5;
constexpr int kCharacterPictureWidth = 200;

// One loaded character: colour and grey mask (255 shows the character, 0
// the stage), with the name it was loaded from.
struct CharacterEntry {
    Surface colour{kCharacterPictureWidth, kStageHeight};
    Surface mask{kCharacterPictureWidth, kStageHeight};
    std::string name = "0";
};

// The five most recently loaded characters; entries are reused in turn.
struct CharacterCache {
    std::array<CharacterEntry, kCharacterCacheEntries> entries;
    int next = 0;  // the entry the next load goes into
};

// Which characters stand where. `count` is the number of positions (0 ... 5;
// only layouts of 1 ... 4 are drawn).
struct CharacterLayout {
    int count = 0;
    std::array<std::string, kCharacterPositions> names;  // requested names, upper case
    std::array<int, kCharacterPositions> entry{};        // cache entry of each position
    std::string characterString;                         // names 1 ... count joined by ","
};

// The millisecond pacing clock that every effect loop shares.
struct FramePacer {
    std::uint64_t baseMs = 0;
};

// The stage layers apart from the full-window surfaces: names, the character
// layer, the overlay, the sheets of the picture commands, the composite
// lists and the window picture that effects draw into piece by piece.
struct StageState {
    std::string backgroundName;  // Shift-JIS, as the script gave it
    bool hold = false;           // set by `grb`: change the layers without showing them
    CharacterCache cache;
    CharacterLayout layout;
    std::string overlayName;

    Surface OverlayLayer;
    Surface SplitBuffer{kStageWidth, kStageHeight};
    Surface PartsSheet;
    // Black until `wipeset` loads a pattern: a pattern wipe then dissolves evenly.
    Surface WipePattern{kStageWidth, kStageHeight};

    // Lines of "_sprset" and "_bgset", upper case, comments and blank lines left out.
    std::vector<std::string> spriteDefinitions;
    std::vector<std::string> backgroundDefinitions;
    // The viewer's pictures, upper case: a picture's place is its seen-bit number.
    std::vector<std::string> pictureList;

    FramePacer pacer;
    BlendRegisters blend;
    // A copy of what the window shows, kept by every presentation:
    // transitions, `ptset` and `direct` draw parts of it and present the
    // whole, and `fix` takes it as the stage.
    Surface windowPicture{kStageWidth, kStageHeight};
    // Where the window picture shows inside the window while a shake runs.
    WindowShift windowShift;
};

}  // namespace vellum
