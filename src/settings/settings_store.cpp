/*
 * Loads, rereads and writes the player's settings through one constant table of rules. Each rule
 * names a stored value, the conversion its kind needs, an accessor to its SettingsStore member and
 * a default. ReadAllSettings resets the store, points it at the game's key path and section, reads
 * that section in one batch and applies every rule in table order. RereadSettings and
 * WriteSettings look rules up by name and reuse the key path and section that ReadAllSettings set.
 * Volumes are converted between store and engine units on every read and write; the clear counter
 * lives in a fixed section outside the game's own.
 */
#include "settings/settings_store.h"

#include <vector>

#include "base/log.h"
#include "platform/settings_backend.h"
#include "resources/game_definition.h"

namespace vellum {
namespace {

// Decides how ApplyStored and WriteSettings treat a rule. Integer values pass through unchanged,
// Volume values are converted between units, a Position is left alone when absent, and Text is
// kept as a string.
enum class Kind {
    Integer,
    Volume,    // stored in the store's unit, held in engine units
    Position,  // may be absent
    Text,
};

// One stored setting: its value name, where the store holds it and its
// default (several come from the game definition).
struct SettingRule {
    std::string_view name;
    Kind kind;
    // Exactly one of integer, position and text is set, matching kind; the macros below leave the
    // other two null.
    int* (*integer)(SettingsStore&);
    std::optional<int>* (*position)(SettingsStore&);
    std::string* (*text)(SettingsStore&);
    // Defaults are functions of the game definition so the table can stay constant. integerDefault
    // is null for Position and Text rules, and textDefault is null for every kind but Text.
    int (*integerDefault)(const GameDefinition&);
    std::string (*textDefault)(const GameDefinition&);
};

// clang-format off
#define INTEGER_AS(kind, name, member, fallback)                                                            \
    SettingRule{name, kind, [](SettingsStore& s) { return &s.member; }, nullptr, nullptr,                   \
                [](const GameDefinition& d) { (void)d; return int(fallback); }, nullptr}
// The stored value name is the stringized member name; array elements go through INTEGER_AS with
// an explicit name such as "SE0".
#define INTEGER(member, fallback) INTEGER_AS(Kind::Integer, #member, member, fallback)
// The fallback is in the store's unit and is converted by ApplyStored exactly like a stored value.
#define VOLUME(member, fallback) INTEGER_AS(Kind::Volume, #member, member, fallback)
// A Position rule has no default, so an absent value leaves the optional empty.
#define POSITION(member)                                                                                    \
    SettingRule{#member, Kind::Position, nullptr, [](SettingsStore& s) { return &s.member; }, nullptr,      \
                nullptr, nullptr}
// The fallback expression may use the definition `d`, as in d.FONT_NAME.
#define TEXT(member, fallback)                                                                              \
    SettingRule{#member, Kind::Text, nullptr, nullptr, [](SettingsStore& s) { return &s.member; }, nullptr, \
                [](const GameDefinition& d) { (void)d; return std::string(fallback); }}

// In the order start-up reads them.
const SettingRule kSettingRules[] = {
    TEXT(CDDir, "NULL"),
    POSITION(Left),
    POSITION(Top),
    INTEGER(BGM_ENA, 1),
    INTEGER(SE_ENA, 1),
    INTEGER(Delay, 0),
    INTEGER(GMode, 0),
    INTEGER(SMode, 0),
    INTEGER(Clear, 0),
    INTEGER(Seen, 1),
    INTEGER(BreakonSelect, 1),
    INTEGER(MemorySaveMode, 0),
    TEXT(FontName, d.FONT_NAME),
    INTEGER(DirectSoundGlobal, 0),
    INTEGER(AnimQuality, 0),
    INTEGER(RC_MODE, 0),
    INTEGER(WHEEL_MODE, 0),
    INTEGER(CS_SWAP, 0),
    INTEGER(EFX_CUT, 1),
    INTEGER(CONFIG_MODE, 0),
    INTEGER(DatePanel, 1),
    INTEGER(TXWStyle, 1),
    INTEGER(CV_THROUGH, 0),
    INTEGER(CV1, 1),
    INTEGER(CV2, 1),
    INTEGER_AS(Kind::Integer, "SE0", SE[0], 1),
    INTEGER_AS(Kind::Integer, "SE1", SE[1], 1),
    INTEGER_AS(Kind::Integer, "SE2", SE[2], 1),
    INTEGER_AS(Kind::Integer, "SE3", SE[3], 1),
    INTEGER_AS(Kind::Integer, "SE4", SE[4], 1),
    VOLUME(Vol1, d.VOLUME1),
    VOLUME(Vol2, d.VOLUME2),
    VOLUME(Vol3, d.VOLUME3),
    VOLUME(Vol4, d.VOLUME4),
    INTEGER(FONTAA, 0),
    INTEGER(FONTSIZE, d.FONT_SIZE),
    INTEGER(FONTBold, 0),
    TEXT(PlayerName, d.DEFAULT_NAME),
    TEXT(PlayerName2, d.DEFAULT_NAME2),
    TEXT(PlayerName3, d.DEFAULT_NAME3),
    INTEGER(LastSaveSlot, 0),
    INTEGER_AS(Kind::Integer, "GV00", GV[0], 0),
    INTEGER_AS(Kind::Integer, "GV01", GV[1], 0),
    INTEGER_AS(Kind::Integer, "GV02", GV[2], 0),
    INTEGER_AS(Kind::Integer, "GV03", GV[3], 0),
    INTEGER_AS(Kind::Integer, "GV04", GV[4], 0),
    INTEGER_AS(Kind::Integer, "GV05", GV[5], 0),
    INTEGER_AS(Kind::Integer, "GV06", GV[6], 0),
    INTEGER_AS(Kind::Integer, "GV07", GV[7], 0),
    INTEGER_AS(Kind::Integer, "GV08", GV[8], 0),
    INTEGER_AS(Kind::Integer, "GV09", GV[9], 0),
    INTEGER(TXBG_R, d.TXW_COLOR_R),
    INTEGER(TXBG_G, d.TXW_COLOR_G),
    INTEGER(TXBG_B, d.TXW_COLOR_B),
    INTEGER(TXBG_A, d.TXW_ALPHA),
    INTEGER(TXBG_A2, d.TXW_ALPHA2),
};

#undef INTEGER_AS
#undef INTEGER
#undef VOLUME
#undef POSITION
#undef TEXT
// clang-format on

const SettingRule* FindRule(std::string_view name) {
    // Linear search in table order, so the first rule whose name SameName accepts wins; nullptr
    // lets callers log and skip an unknown name.
    for (const SettingRule& rule : kSettingRules)
        if (SettingsBackend::SameName(rule.name, name)) return &rule;
    return nullptr;
}

// Gives nullopt both when the value is missing and when ParseStoredInteger rejects it, so both
// cases fall back alike.
std::optional<int> FindInteger(const std::vector<SettingsValue>& values, std::string_view name) {
    auto text = SettingsBackend::FindValue(values, name);
    return text ? SettingsBackend::ParseStoredInteger(*text) : std::nullopt;
}

// Takes one setting from the values read, or `fallback` (in the store's unit
// for a volume) when it is missing or not a number.
void ApplyStored(const SettingRule& rule, const std::vector<SettingsValue>& values, SettingsStore& store,
                 int fallback, const std::string& textFallback) {
    switch (rule.kind) {
        case Kind::Integer:
            *rule.integer(store) = FindInteger(values, rule.name).value_or(fallback);
            break;
        case Kind::Volume:
            *rule.integer(store) = EngineVolume(FindInteger(values, rule.name).value_or(fallback));
            break;
        case Kind::Position:
            // When missing or not a number, the member keeps what it held: empty after
            // ReadAllSettings's reset, the current position during a reread.
            if (auto stored = FindInteger(values, rule.name)) *rule.position(store) = stored;
            break;
        case Kind::Text:
            *rule.text(store) = SettingsBackend::FindValue(values, rule.name).value_or(textFallback);
            break;
    }
}

// Uses the store's keyPath and section, so these must be set before the call.
std::vector<SettingsValue> ReadSection(const SettingsStore& store, SettingsBackend& backend) {
    return backend.ReadSection(store.keyPath, store.section);
}

}  // namespace

// The 64-bit product cannot overflow for any int, and division truncates toward zero: -3000 gives
// -7500, and -1 gives -5/2, which is -2.
int EngineVolume(int stored) {
    return int(std::int64_t(stored) * 5 / 2);
}
// -7500 gives -3000 and -7 gives -14/5, which is -2. Because of that truncation, an engine value
// that is not a multiple of 5 moves toward zero after a write and a later read (-7 comes back as
// -5).
int StoredVolume(int engine) {
    return int(std::int64_t(engine) * 2 / 5);
}

void ReadAllSettings(SettingsStore& store, SettingsBackend& backend, const GameDefinition& definition) {
    // The reset gives every member its struct default and empties Left and Top. keyPath and
    // section are then set before ReadSection needs them.
    store = SettingsStore{};
    store.keyPath = definition.MAKER_REG;
    store.section = definition.GAME_ID;
    const std::vector<SettingsValue> values = ReadSection(store, backend);
    for (const SettingRule& rule : kSettingRules) {
        // Position rules get 0 here, which ApplyStored ignores.
        const int fallback = rule.integerDefault ? rule.integerDefault(definition) : 0;
        const std::string textFallback = rule.textDefault ? rule.textDefault(definition) : std::string();
        ApplyStored(rule, values, store, fallback, textFallback);
    }
}

void RereadSettings(SettingsStore& store, SettingsBackend& backend,
                    std::initializer_list<std::string_view> names) {
    const std::vector<SettingsValue> values = ReadSection(store, backend);
    for (std::string_view name : names) {
        const SettingRule* rule = FindRule(name);
        // An unknown name is logged and skipped; the remaining names are still reread.
        if (!rule) {
            LogError("settings: no setting is named " + std::string(name));
            continue;
        }
        // Volume members hold engine units but ApplyStored converts the fallback as a store value,
        // so it is converted back first: a held -7500 becomes -3000 and then -7500 again.
        int fallback = rule->integer ? *rule->integer(store) : 0;
        if (rule->kind == Kind::Volume) fallback = StoredVolume(fallback);
        // Position rules have neither an integer nor a text accessor; they keep their current
        // value because ApplyStored leaves them alone when absent.
        const std::string textFallback = rule->text ? *rule->text(store) : std::string();
        ApplyStored(*rule, values, store, fallback, textFallback);
    }
}

bool WriteSettings(const SettingsStore& store, SettingsBackend& backend,
                   std::initializer_list<std::string_view> names) {
    // The rules reach members through a mutable store; writing only reads them.
    auto& source = const_cast<SettingsStore&>(store);
    std::vector<SettingsValue> values;
    // Records whether every name was found; an unknown name does not keep the others out of the
    // batch.
    bool known = true;
    for (std::string_view name : names) {
        const SettingRule* rule = FindRule(name);
        if (!rule) {
            LogError("settings: no setting is named " + std::string(name));
            known = false;
            continue;
        }
        std::string text;
        switch (rule->kind) {
            case Kind::Integer:
                text = std::to_string(*rule->integer(source));
                break;
            case Kind::Volume:
                text = std::to_string(StoredVolume(*rule->integer(source)));
                break;
            case Kind::Position:
                // An empty position adds nothing to the batch and does not count as a failure.
                if (!*rule->position(source)) continue;  // centred: nothing to store
                text = std::to_string(**rule->position(source));
                break;
            case Kind::Text:
                text = *rule->text(source);
                break;
        }
        // The value is written under the table's spelling of the name, not the caller's.
        values.push_back({std::string(rule->name), std::move(text)});
    }
    // With nothing to write (no names, only unknown names or only empty positions), the backend is
    // not called and the result reflects only whether every name was known.
    if (values.empty()) return known;
    const bool stored = backend.WriteValues(store.keyPath, store.section, values);
    if (!stored) LogDebug("settings: the changed values could not be stored");
    return known && stored;
}

// An exact string comparison of each of the three names against its default.
bool PlayerNamesDiffer(const SettingsStore& store, const GameDefinition& definition) {
    return store.PlayerName != definition.DEFAULT_NAME || store.PlayerName2 != definition.DEFAULT_NAME2 ||
           store.PlayerName3 != definition.DEFAULT_NAME3;
}

// Only a stored 0 is changed, and a width of 0 or less keeps it. For example, (0, 600) gives 2,
// (0, 601) gives 0 and (1, 500) gives 1.
int ScreenModeForRun(int storedSMode, int desktopWidth) {
    return storedSMode == 0 && desktopWidth > 0 && desktopWidth <= 600 ? 2 : storedSMode;
}

// A missing value, like any nullopt from ReadInteger, counts as 0.
int ReadClearCounter(SettingsBackend& backend) {
    return backend.ReadInteger(kClearCounterKeyPath, kClearCounterSection, kClearCounterName).value_or(0);
}

int IncrementClearCounter(SettingsBackend& backend) {
    const int previous = ReadClearCounter(backend);
    // Saturates at INT32_MAX so the count never wraps to a negative number; 5 becomes 6, but
    // INT32_MAX stays INT32_MAX.
    const int count = previous < INT32_MAX ? previous + 1 : previous;
    // A failed write is only logged; the caller still gets the new count.
    if (!backend.WriteInteger(kClearCounterKeyPath, kClearCounterSection, kClearCounterName, count))
        LogDebug("settings: the clear counter could not be stored");
    return count;
}

}  // namespace vellum
