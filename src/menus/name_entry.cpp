#include "menus/name_entry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/game_text.h"
#include "menus/menus_context.h"
#include "script/script_buffer.h"
#include "script/system_values.h"
#include "script/variable_banks.h"
#include "settings/settings_store.h"

namespace vellum {

namespace {

// Captions and messages the player sees (UTF-8).
constexpr std::string_view kCaption = "名前の変更";
constexpr std::string_view kPrompt = "主人公の名前を入力してください。";
constexpr std::string_view kHint = "（全角６文字以内）";
constexpr std::string_view kFamilyName = "苗字";
constexpr std::string_view kGivenName = "名前";
constexpr std::string_view kOk = "ＯＫ";
constexpr std::string_view kDefault = "デフォルト";

constexpr std::size_t kNameCount = 3;
constexpr std::size_t kMaxNameBytes = 12;  // six full-width characters
constexpr std::array<int, kNameCount> kNameFields{kNameEntryFamilyName, kNameEntryGivenName,
                                                  kNameEntryThirdName};

// Code page 932's double-byte characters: a lead byte 0x81 ... 0x9F or
// 0xE0 ... 0xFC, then a trail byte 0x40 ... 0xFC other than 0x7F. The
// half-width katakana (0xA1 ... 0xDF) are single bytes and do not count.
bool IsDoubleByteLead(std::uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool IsDoubleByteTrail(std::uint8_t b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// 1 to 6 characters, every one of them full-width.
bool IsFullWidthName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes || name.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < name.size(); i += 2)
        if (!IsDoubleByteLead(std::uint8_t(name[i])) || !IsDoubleByteTrail(std::uint8_t(name[i + 1])))
            return false;
    return true;
}

class NameEntryDialog final : public Dialog {
  public:
    explicit NameEntryDialog(MenusContext& context) : text_(context.save.text) {
        BuildView();
        for (std::size_t k = 0; k < kNameCount; ++k) PutName(k, NameView(text_.vars.strings[k]));
    }

    void Act(const DialogAction& action) override;
    void Finish() override { FinishSetname(text_); }

  private:
    std::array<const std::string*, kNameCount> Defaults() const {
        const GameDefinition& d = text_.definition;
        return {&d.DEFAULT_NAME, &d.DEFAULT_NAME2, &d.DEFAULT_NAME3};
    }
    std::array<std::string*, kNameCount> PlayerNames() {
        SettingsStore& s = text_.settings;
        return {&s.PlayerName, &s.PlayerName2, &s.PlayerName3};
    }

    void BuildView();
    void PutName(std::size_t k, std::string_view gameText);
    void TakeName(std::size_t k, const std::string& utf8);
    void Confirm();

    TextContext& text_;
    std::array<std::string, kNameCount> names_;  // the fields as game text
};

void NameEntryDialog::BuildView() {
    view_.open = true;
    view_.caption = std::string(kCaption);
    auto& controls = view_.controls;
    controls.push_back(DialogControl::Make(kNameEntryPrompt, ControlKind::Label, std::string(kPrompt)));
    controls.push_back(DialogControl::Make(kNameEntryHint, ControlKind::Label, std::string(kHint)));
    for (auto [id, caption] :
         {std::pair{kNameEntryFamilyName, kFamilyName}, std::pair{kNameEntryGivenName, kGivenName},
          std::pair{kNameEntryThirdName, kFamilyName}}) {
        controls.push_back(DialogControl::Make(id, ControlKind::TextField, std::string(caption)));
        controls.back().maxBytes = int(kMaxNameBytes);
    }
    // The third name is not offered; the scripted "dialog 苗字" line finds
    // the visible field of that caption.
    Control(kNameEntryThirdName).visible = false;
    controls.push_back(DialogControl::Make(kNameEntryOkButton, ControlKind::Button, std::string(kOk)));
    controls.back().isDefault = true;
    controls.push_back(
        DialogControl::Make(kNameEntryDefaultButton, ControlKind::Button, std::string(kDefault)));
    controls.back().sameLine = true;
}

void NameEntryDialog::PutName(std::size_t k, std::string_view gameText) {
    names_[k] = std::string(gameText);
    DialogControl& field = Control(kNameFields[k]);
    field.text = GameTextToUtf8(text_.platform, gameText);
    field.note.clear();
}

// A text the code page cannot hold is refused whole: the field keeps its
// name and says why.
void NameEntryDialog::TakeName(std::size_t k, const std::string& utf8) {
    const std::optional<std::string> name = FieldTextToGame(*text_.platform.textCodec, utf8, 0);
    if (!name) {
        Control(kNameFields[k]).note = std::string(kRefusedTextNote);
        return;
    }
    PutName(k, *name);
}

// Every name is checked before any is kept, so a refused name never leaves
// the others half changed: in the variables but not in the settings.
void NameEntryDialog::Confirm() {
    const auto defaults = Defaults();
    for (std::size_t k = 0; k < kNameCount; ++k) {
        if (defaults[k]->empty() || IsFullWidthName(names_[k])) continue;
        PutName(k, NameView(text_.vars.strings[k]));
        return;
    }
    const auto playerNames = PlayerNames();
    for (std::size_t k = 0; k < kNameCount; ++k) {
        if (defaults[k]->empty()) continue;
        *playerNames[k] = names_[k];
        SetName(text_.vars.strings[k], names_[k]);
    }
    WriteSettings(text_.settings, *text_.platform.settingsBackend,
                  {"PlayerName", "PlayerName2", "PlayerName3"});
    Close();
}

void NameEntryDialog::Act(const DialogAction& action) {
    using K = DialogAction::Kind;
    if (action.kind == K::Close) return Close();
    if (closed()) return;
    if (action.kind == K::Press && action.control == kNameEntryOkButton) return Confirm();
    if (action.kind == K::Press && action.control == kNameEntryDefaultButton) {
        const auto defaults = Defaults();
        for (std::size_t k = 0; k < kNameCount; ++k) PutName(k, *defaults[k]);
        return;
    }
    if (action.kind != K::Text) return;
    const auto field = std::find(kNameFields.begin(), kNameFields.end(), action.control);
    if (field != kNameFields.end()) TakeName(std::size_t(field - kNameFields.begin()), action.text);
}

}  // namespace

std::unique_ptr<Dialog> MakeNameEntryDialog(MenusContext& context) {
    return std::make_unique<NameEntryDialog>(context);
}

void FinishSetname(TextContext& context) {
    const bool defaults = NameView(context.vars.strings[0]) == context.definition.DEFAULT_NAME &&
                          NameView(context.vars.strings[1]) == context.definition.DEFAULT_NAME2;
    context.vars.S(kNamesChangedValue) = defaults ? 0 : 1;
}

}  // namespace vellum
