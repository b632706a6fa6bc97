#pragma once
#include <memory>

#include "menus/dialog.h"

namespace vellum {

struct SaveContext;

// The controls of the save/load dialog, as its actions name them.
enum SaveDialogControl : int {
    kSaveDialogModeLabel = 1,  // "セーブ" or "ロード"
    kSaveDialogSlotList,       // the table of slots, captioned "スロット"
    kSaveDialogCommentBox,     // "ユーザーコメント"
    kSaveDialogActionButton,   // "セーブ" or "ロード", pressed by Enter
    kSaveDialogDeleteButton,   // "削除"
    kSaveDialogCommentButton,  // "コメント登録(最大全角15文字)"
    kSaveDialogCloseButton,    // "閉じる"
};

// The dialog that saves into (slots 1 ... 98; 99 is the quick save's) or
// loads from (1 ... 99) a slot, with each slot's date, details and comment.
// The player may attach a comment to a saved slot, delete one, and sort the
// list by a column. The selected slot and the sort are kept in
// `context.save.dialog` for the next showing. Saving and loading through it
// are quiet: no sound, no banner.
std::unique_ptr<Dialog> MakeSaveLoadDialog(SaveContext& context, bool saving);

}  // namespace vellum
