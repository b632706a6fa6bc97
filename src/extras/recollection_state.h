#pragma once
#include <array>
#include <cstdint>

#include "extras/recollection_index.h"
#include "extras/recollection_slots.h"
#include "graphics/surface.h"
#include "script/script_buffer.h"
#include "script/story_position.h"

namespace vellum {

// ScriptBuffer::ReplayContext while a scene of the recollection runs.
inline constexpr int kReplayRecollection = 2;

// What the pointer is over on the screen.
enum RecollectionItem : int {
    kItemNone = 0,
    kItemGridFirst = 1,        // grid cell c is 1 + c
    kItemSlotRowFirst = 200,   // slot panel row r is 200 + r
    kItemCommandFirst = 300,   // command button b is 300 + b
    kItemSelectorFirst = 400,  // slot selector s is 400 + s
};

// The command buttons by number.
enum RecollectionCommand : int {
    kCommandLeave = 1,
    kCommandPlaySlot = 2,
    kCommandClearSlot = 3,
    kCommandRename = 7
};

// The scenes played one after another, 0 ending the list.
struct ScenePlaylist {
    std::array<std::int32_t, kSlotEntries> scenes{};
    int position = 0;
};

struct RecollectionScreen {
    int tab = 0;
    std::array<int, kRecollectionTabLimit> subPage{};
    int slot = 0;
    int hovered = kItemNone;
    int dragged = kItemNone;
    int dragScene = 0;
    int grabX = 0, grabY = 0;    // the pointer's offset from the drag label's corner
    int labelX = 0, labelY = 0;  // where the drag label is drawn
    int doubleClickTicks = 0;
    int pendingPreview = 0;  // a scene whose pictures the next idle pass shows
    bool previewRunning = false;
    bool renameRequested = false;
    GridPage page;
    SavedStoryPosition story;
    Surface screen, lit, subPages;  // "ss_kaiso", "ss_kaiso2", "ss_kaiso_p"
    Surface dragLabel, slotPanel;
};

// Everything the recollection keeps: the scene list read at start-up, the
// open screen and the playlist of the scenes being replayed.
struct RecollectionState {
    RecollectionIndex index;
    RecollectionScreen screen;
    ScenePlaylist playlist;
};

}  // namespace vellum
