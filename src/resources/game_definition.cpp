/*
 * Fills a GameDefinition from the definition script. The script is lines separated by zero bytes,
 * each of the form "KEY:value", and it ends at a line "END" or at the end of the bytes. The
 * upper-cased key is looked up first in kKeyRules, then among the quick-button keys, then as NAME;
 * unknown keys are ignored. Each KeyRule pairs a key with a Form and an accessor spanning the
 * matching field, so ApplyRule alone handles every table key.
 */
#include "resources/game_definition.h"

#include <string>

#include "base/log.h"
#include "base/shift_jis.h"
#include "resources/field_splitter.h"

namespace vellum {
namespace {

// How a key's value is taken apart.
enum class Form {
    Text,         // the value as written
    FirstText,    // field 0
    Texts,        // the first n fields
    Number,       // the value as one integer
    FirstNumber,  // field 0 as an integer
    Numbers,      // the first n fields as integers
};

// Each macro sets exactly one accessor: numbers for the numeric forms and texts for the text
// forms. ApplyRule calls only the one its form needs. The span has one element for a single field
// and covers the whole array for the plural forms.
struct KeyRule {
    std::string_view key;
    Form form;
    std::span<int> (*numbers)(GameDefinition&);
    std::span<std::string> (*texts)(GameDefinition&);
};

// clang-format off
#define VELLUM_TEXT_RULE(form, k) \
    KeyRule { #k, form, nullptr, [](GameDefinition& d) { return std::span<std::string>(&d.k, 1); } }
#define VELLUM_TEXTS_RULE(k) \
    KeyRule { #k, Form::Texts, nullptr, [](GameDefinition& d) { return std::span<std::string>(d.k); } }
#define VELLUM_NUMBER_RULE(form, k) \
    KeyRule { #k, form, [](GameDefinition& d) { return std::span<int>(&d.k, 1); }, nullptr }
#define VELLUM_NUMBERS_RULE(k) \
    KeyRule { #k, Form::Numbers, [](GameDefinition& d) { return std::span<int>(d.k); }, nullptr }
// The key is the stringized member name: TEXT(TITLE) matches the script key TITLE and writes
// d.TITLE, so renaming a field renames its key.
#define TEXT(k) VELLUM_TEXT_RULE(Form::Text, k)
#define FIRST_TEXT(k) VELLUM_TEXT_RULE(Form::FirstText, k)
#define TEXTS(k) VELLUM_TEXTS_RULE(k)
#define NUMBER(k) VELLUM_NUMBER_RULE(Form::Number, k)
#define FIRST_NUMBER(k) VELLUM_NUMBER_RULE(Form::FirstNumber, k)
#define NUMBERS(k) VELLUM_NUMBERS_RULE(k)

// In the order the reader tests them; the quick buttons and the speaker table
// follow.
const KeyRule kKeyRules[] = {
    TEXT(TITLE), TEXT(MAKER), TEXT(MAKER_REG), TEXT(GAME_ID),
    TEXT(DEFAULT_NAME), TEXT(DEFAULT_NAME2), TEXT(DEFAULT_NAME3), TEXT(DEFAULT_NAME4),
    NUMBER(TXW_OFS_X), NUMBER(TXW_OFS_Y), NUMBER(TXW_OFS_Y2), NUMBER(TXW_SIZE_X), NUMBER(TXW_SIZE_Y),
    NUMBER(TXW_COLOR_R), NUMBER(TXW_COLOR_G), NUMBER(TXW_COLOR_B), NUMBER(TXW_ALPHA), NUMBER(TXW_ALPHA2),
    TEXT(FONT_NAME), NUMBER(FONT_SIZE),
    NUMBER(SELECT_Y_POS), NUMBER(SELECT_Y_PITCH), NUMBER(SELECT_EXPAND), NUMBER(SELECT_TXT_OY),
    NUMBER(CLICK_WAIT_OFS_X), NUMBER(CLICK_WAIT_OFS_Y), NUMBER(CLICK_WAIT_SIZE_X), NUMBER(CLICK_WAIT_SIZE_Y),
    NUMBER(CLICK_WAIT_PAT), NUMBER(CLICK_WAIT_TIMING),
    NUMBER(NP_OFS_X), NUMBER(NP_OFS_Y), NUMBER(NP_SZ_X), NUMBER(NP_SZ_Y), NUMBER(NP_TYPE),
    NUMBER(TX_OFS_X), NUMBER(TX_OFS_Y), NUMBER(TX_PITCH_X), NUMBER(TX_PITCH_Y),
    NUMBER(MOJI_MAX_X), NUMBER(MOJI_MAX_Y),
    NUMBER(TX2_OFS_X), NUMBER(TX2_OFS_Y), NUMBER(TX2_PITCH_X), NUMBER(TX2_PITCH_Y),
    NUMBER(MOJI_MAX2_X), NUMBER(MOJI_MAX2_Y),
    NUMBER(VXD_GRA), NUMBER(VXD_GJP), NUMBER(VXD_GDT), NUMBER(VXD_WAV), NUMBER(VXD_OGG), NUMBER(VXD_SE),
    NUMBER(VXD_ANIM),
    NUMBER(VOLUME1), NUMBER(VOLUME2), NUMBER(VOLUME3), NUMBER(VOLUME4),
    NUMBER(TACHI_TYPE),
    TEXTS(CFG_GRA),
    NUMBERS(CFG_WM_WIN), NUMBERS(CFG_WM_FULL), NUMBERS(CFG_GM_NORMAL), NUMBERS(CFG_GM_FAST),
    NUMBERS(CFG_TM_NORMAL), NUMBERS(CFG_TM_FAST), NUMBERS(CFG_MS_STOP), NUMBERS(CFG_MS_NONE),
    NUMBERS(CFG_MW_SCENE), NUMBERS(CFG_MW_LOG), NUMBERS(CFG_CLOSE), NUMBERS(CFG_DETAIL), NUMBERS(CFG_DEFAULT),
    NUMBERS(CFG_VOL_BAR), TEXT(CFG_VOL_KNOB),
    NUMBERS(CFG_VOL1), NUMBERS(CFG_VOL2), NUMBERS(CFG_VOL3), NUMBERS(CFG_VOL4),
    NUMBERS(CFG_VOL_DEFAULT), NUMBERS(CFG_VOL_CVTEST),
    NUMBERS(CFG_AUTO), TEXT(CFG_AUTO_KNOB),
    NUMBERS(CFG_RIGHT_CLICK), NUMBERS(CFG_HSE), NUMBERS(CFG_SOUND), NUMBERS(CFG_SHASEL_SIZE),
    NUMBERS(CFG_SHASEL1), NUMBERS(CFG_SHASEL2), NUMBERS(CFG_SHASEL3),
    NUMBER(PANEL_USE), NUMBERS(PANEL_BASE), NUMBERS(PANEL_YES), NUMBERS(PANEL_NO),
    NUMBER(SPD_DIR), NUMBER(SPD_TW), NUMBER(SPD_MAX), NUMBER(SPD_OFS_X), NUMBER(SPD_OFS_Y),
    NUMBER(SPD_DOT_OFS_X), NUMBER(SPD_DOT_OFS_Y), NUMBER(SPD_DOT_SIZE),
    NUMBERS(LOG_BAR), NUMBERS(LOG_BAR_INSIDE), NUMBERS(LOG_BAR_UP), NUMBERS(LOG_BAR_DOWN),
    NUMBERS(LOG_WINDOW),
    FIRST_NUMBER(LOG_FONTSIZE), FIRST_NUMBER(LOG_PITCH), FIRST_NUMBER(LOG_LINES),
    FIRST_TEXT(GAIJI),
};

#undef TEXT
#undef FIRST_TEXT
#undef TEXTS
#undef NUMBER
#undef FIRST_NUMBER
#undef NUMBERS
#undef VELLUM_TEXT_RULE
#undef VELLUM_TEXTS_RULE
#undef VELLUM_NUMBER_RULE
#undef VELLUM_NUMBERS_RULE
// clang-format on

// Log text for bytes of the script: printable ASCII as is, anything else as
// \xNN, so a Shift-JIS line never garbles the log.
std::string Printable(std::string_view text) {
    // The backslash is escaped too, so a literal backslash cannot be taken for an escape: byte
    // 0x82 becomes \x82 and '\' becomes \x5C.
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += char(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// One line of the script being read, for the messages about it.
struct LineContext {
    int number = 0;
    // Views the upper-cased key owned by ReadGameDefinition's loop; it is valid only for that
    // line.
    std::string_view key;
};

// An empty field is not a number either, so a missing field also warns and gives 0. The message is
// built only when warnings are logged.
int NumberOrZero(std::string_view text, const LineContext& line) {
    if (auto value = ParseDecimal(text)) return *value;
    if (LogEnabled(LogLevel::Warn))
        LogWarn("_config line " + std::to_string(line.number) + ": " + std::string(line.key) + ": \"" +
                Printable(text) + "\" is not an integer; 0 is used");
    return 0;
}

// Fields beyond those written become empty text or 0: a NUMBERS key over four numbers with the
// value "1,2" gives 1, 2, 0, 0 and two warnings.
void ApplyRule(const KeyRule& rule, std::string_view value, const LineContext& line, GameDefinition& out) {
    switch (rule.form) {
        case Form::Text:
            rule.texts(out)[0] = std::string(value);
            break;
        case Form::FirstText:
            rule.texts(out)[0] = std::string(SplitField(value, 0));
            break;
        case Form::Texts: {
            auto texts = rule.texts(out);
            for (std::size_t k = 0; k < texts.size(); ++k) texts[k] = std::string(SplitField(value, k));
            break;
        }
        case Form::Number:
            rule.numbers(out)[0] = NumberOrZero(value, line);
            break;
        case Form::FirstNumber:
            rule.numbers(out)[0] = NumberOrZero(SplitField(value, 0), line);
            break;
        case Form::Numbers: {
            auto numbers = rule.numbers(out);
            for (std::size_t k = 0; k < numbers.size(); ++k)
                numbers[k] = NumberOrZero(SplitField(value, k), line);
            break;
        }
    }
}

// Field 0 says whether the button exists; the position and pictures of an
// absent button are not read at all.
void ApplyQuickButton(std::array<int, kQuickButtonFields>& button, std::string_view value,
                      const LineContext& line) {
    // When field 0 is 0 or not a number, the other elements keep what they held: the defaults, or
    // values from an earlier line with the same key.
    button[0] = NumberOrZero(SplitField(value, 0), line);
    if (button[0] == 0) return;
    for (std::size_t k = 1; k < button.size(); ++k) button[k] = NumberOrZero(SplitField(value, k), line);
}

void ApplySpeaker(std::string_view value, const LineContext& line, GameDefinition& out) {
    const int index = NumberOrZero(SplitField(value, 0), line);
    // Entry 0 is never filled from the script.
    if (index < 1 || index >= int(kSpeakerEntries)) {
        if (LogEnabled(LogLevel::Debug))
            LogDebug("_config line " + std::to_string(line.number) + ": NAME: entry " +
                     std::to_string(index) + " is outside 1...59; ignored");
        return;
    }
    // A second NAME line with the same index overwrites the first.
    SpeakerEntry& entry = out.NAME[std::size_t(index)];
    entry.present = true;
    entry.name = std::string(SplitField(value, 1));
    entry.colour = SpeakerColour(SplitField(value, 2));
}

void ApplyLine(std::string_view key, std::string_view value, const LineContext& line, GameDefinition& out) {
    for (const KeyRule& rule : kKeyRules) {
        // The first rule with the key wins.
        if (rule.key == key) return ApplyRule(rule, value, line, out);
    }
    for (std::size_t i = 0; i < kQuickButtons; ++i) {
        if (kQuickButtonKeys[i] == key) return ApplyQuickButton(out.QB[i], value, line);
    }
    if (key == "NAME") ApplySpeaker(value, line, out);
}

// A single hex digit stands for its high nibble: '8' gives 128 and 'F' gives 240. 'G' is the only
// way to reach 255; any other character gives 0.
int ColourComponent(char c) {
    if (c >= '0' && c <= '9') return (c - '0') * 16;
    if (c >= 'a' && c <= 'f') return (c - 'a' + 10) * 16;
    if (c >= 'A' && c <= 'F') return (c - 'A' + 10) * 16;
    if (c == 'G' || c == 'g') return 255;
    return 0;
}

}  // namespace

// An empty field means 0xFFFFFF. Otherwise the first three characters give the components, the
// first in the lowest byte; missing ones are 0 and later ones are ignored. "F0G" gives 240 | 0 <<
// 8 | 255 << 16 = 0xFF00F0.
std::uint32_t SpeakerColour(std::string_view field) {
    if (field.empty()) return 0xFFFFFF;
    std::uint32_t colour = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const int component = i < field.size() ? ColourComponent(field[i]) : 0;
        colour |= std::uint32_t(component) << (8 * i);
    }
    return colour;
}

void ReadGameDefinition(std::span<const std::uint8_t> lines, GameDefinition& out) {
    // Starts from the defaults, so keys the script does not mention keep them.
    out = GameDefinition{};
    const std::string_view text(reinterpret_cast<const char*>(lines.data()), lines.size());
    std::size_t pos = 0;
    LineContext context;
    while (pos < text.size()) {
        // The last line may lack a terminating zero. Two zeros in a row give an empty line, which
        // is skipped.
        std::size_t end = text.find('\0', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++context.number;

        // Only the exact upper-case line "END" stops the read; everything after it is ignored.
        if (line == "END") break;
        if (line.empty() || line[0] == ';' || line[0] == '*') continue;
        // Only the first colon splits key from value. Further colons stay in the value, where
        // SplitField treats them as separators.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        // Must be an owned string, since context.key views it. Blanks are not trimmed, so "TITLE
        // :x" has the key "TITLE " and matches nothing.
        const std::string key = UpperCaseSjis(line.substr(0, colon));
        context.key = key;
        ApplyLine(key, line.substr(colon + 1), context, out);
    }
}

}  // namespace vellum
