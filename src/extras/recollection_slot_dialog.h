#pragma once
#include <memory>

#include "extras/recollection_context.h"
#include "menus/dialog.h"

namespace vellum {

// The controls of the slot-name dialog, as its actions name them.
enum RecollectionSlotDialogControl : int {
    kSlotDialogName = 1,  // the text field, labelled with the dialog's instruction
    kSlotDialogOk,
    kSlotDialogCancel,
};

// The rename button's dialog "回想スロット": the current slot's name in one
// field. OK keeps the text cut to 24 bytes on a character boundary, Cancel
// keeps the name it had; either way the slot panel is drawn again.
std::unique_ptr<Dialog> MakeRecollectionSlotDialog(RecollectionContext& context);

}  // namespace vellum
