/*
 * Edits the name of one recollection record slot in a modal dialog. The constructor fixes the slot
 * (the screen's selected slot when the dialog opens) and its stored name, and BuildView lays out a
 * text field with OK and Cancel. Each edit of the field passes through TakeText, which turns it
 * into game text. Only OK writes the name back. Finish then redraws the slot panel, provided the
 * screen is still in RunMode 8.
 */
#include "extras/recollection_slot_dialog.h"

#include <string>
#include <string_view>

#include "base/game_text.h"
#include "base/shift_jis.h"
#include "extras/recollection_screen.h"
#include "platform/text_codec.h"

namespace vellum {
namespace {

constexpr std::string_view kCaption = "回想スロット";
constexpr std::string_view kInstruction = "回想スロットに名前を付けます（全角12文字まで）";
constexpr std::string_view kOk = "OK";
constexpr std::string_view kCancel = "キャンセル";
// The field takes up to 36 bytes of game text, but OK keeps only kNameBytes. The instruction's
// limit of 12 full-width characters, at two bytes each, fills exactly those 24 bytes.
constexpr int kFieldBytes = 36;
constexpr std::size_t kNameBytes = 24;

class RecollectionSlotDialog final : public Dialog {
  public:
    explicit RecollectionSlotDialog(RecollectionContext& context)
        : context_(context), slot_(context.recollection.screen.slot) {
        name_ = std::string(SlotName(context.records, slot_));
        BuildView();
    }

    void Act(const DialogAction& action) override;
    // The panel shows the name kept, whichever button closed the dialog.
    void Finish() override {
        GraphicsContext& graphics = context_;
        if (graphics.run.RunMode == kRunRecollection) RedrawSlotPanel(context_);
    }

  private:
    void BuildView();
    void TakeText(const std::string& utf8);

    RecollectionContext& context_;
    int slot_;
    std::string name_;  // the field as game text
};

void RecollectionSlotDialog::BuildView() {
    view_.open = true;
    view_.caption = std::string(kCaption);
    auto& controls = view_.controls;
    DialogControl field =
        DialogControl::Make(kSlotDialogName, ControlKind::TextField, std::string(kInstruction));
    field.maxBytes = kFieldBytes;
    // The field shows UTF-8 while name_ keeps game text. Each side is converted from the other so
    // the two stay matched.
    field.text = GameTextToUtf8(context_.text.platform, name_);
    controls.push_back(std::move(field));
    controls.push_back(DialogControl::Make(kSlotDialogOk, ControlKind::Button, std::string(kOk)));
    controls.back().isDefault = true;
    controls.push_back(DialogControl::Make(kSlotDialogCancel, ControlKind::Button, std::string(kCancel)));
    controls.back().sameLine = true;
}

// A text the code page cannot hold is refused whole: the field keeps its text and says why.
void RecollectionSlotDialog::TakeText(const std::string& utf8) {
    DialogControl& field = Control(kSlotDialogName);
    const std::optional<std::string> text =
        FieldTextToGame(*context_.text.platform.textCodec, utf8, kFieldBytes);
    if (!text) {
        field.note = std::string(kRefusedTextNote);
        return;
    }
    name_ = *text;
    field.text = GameTextToUtf8(context_.text.platform, name_);
    field.note.clear();
}

void RecollectionSlotDialog::Act(const DialogAction& action) {
    using K = DialogAction::Kind;
    // Close and Cancel are tested before closed(), so either one only closes the dialog and leaves
    // the stored name untouched.
    if (action.kind == K::Close || (action.kind == K::Press && action.control == kSlotDialogCancel))
        return Close();
    // Once the dialog is closed, text edits and OK presses are ignored.
    if (closed()) return;
    if (action.kind == K::Text && action.control == kSlotDialogName) return TakeText(action.text);
    if (action.kind == K::Press && action.control == kSlotDialogOk) {
        SetSlotName(context_.records, slot_, CutBetweenCharacters(name_, kNameBytes));
        Close();
    }
}

}  // namespace

std::unique_ptr<Dialog> MakeRecollectionSlotDialog(RecollectionContext& context) {
    return std::make_unique<RecollectionSlotDialog>(context);
}

}  // namespace vellum
