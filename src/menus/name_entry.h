#pragma once
#include <memory>

#include "menus/dialog.h"

namespace vellum {

struct MenusContext;
struct TextContext;

// The controls of the name entry dialog, as its actions name them.
enum NameEntryControl : int {
    kNameEntryPrompt = 1,    // "主人公の名前を入力してください。"
    kNameEntryHint,          // "（全角６文字以内）"
    kNameEntryFamilyName,    // "苗字"
    kNameEntryGivenName,     // "名前"
    kNameEntryThirdName,     // hidden, also "苗字"
    kNameEntryOkButton,      // "ＯＫ", pressed by Enter
    kNameEntryDefaultButton  // "デフォルト"
};

// The `setname` dialog: the protagonist's names, filled from string
// variables 0 ... 2. "ＯＫ" checks every name the game uses (its default is
// not empty): 1 to 6 full-width characters. A name that fails goes back to
// its string variable and the dialog stays open; when all pass they become
// the player names, the string variables and the settings PlayerName,
// PlayerName2 and PlayerName3, and the dialog closes. However it closes,
// Finish() sets S006 as FinishSetname does.
std::unique_ptr<Dialog> MakeNameEntryDialog(MenusContext& context);

// The end of `setname`: S006 is 0 when string variables 0 and 1 hold
// DEFAULT_NAME and DEFAULT_NAME2 byte for byte, else 1.
void FinishSetname(TextContext& context);

}  // namespace vellum
