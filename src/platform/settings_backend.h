#pragma once
#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vellum {

// One named value of a settings section. Values are Shift-JIS text; integers
// are stored as their decimal text.
struct SettingsValue {
    std::string name;
    std::string value;
};

// The persistent per-user store of the settings: named values in sections,
// sections under a key path (for example "Software\Maker"). Key paths,
// sections and value names are matched without regard to ASCII letter case.
// Key paths and sections come from game data; an implementation keeps
// whatever they hold inside its own storage.
class SettingsBackend {
  public:
    virtual ~SettingsBackend() = default;

    // Every value of one section; empty when the key path or section does not
    // exist. Reading a batch through this touches the storage once.
    virtual std::vector<SettingsValue> ReadSection(std::string_view keyPath, std::string_view section) = 0;
    // Sets the given values in one section, creating it when needed, and
    // keeps every other value. False when they could not be stored.
    virtual bool WriteValues(std::string_view keyPath, std::string_view section,
                             std::span<const SettingsValue> values) = 0;

    std::optional<std::string> ReadString(std::string_view keyPath, std::string_view section,
                                          std::string_view name) {
        return FindValue(ReadSection(keyPath, section), name);
    }
    // The stored integer, or nothing when the value is missing or not a number.
    std::optional<int> ReadInteger(std::string_view keyPath, std::string_view section,
                                   std::string_view name) {
        auto text = ReadString(keyPath, section, name);
        return text ? ParseStoredInteger(*text) : std::nullopt;
    }
    bool WriteString(std::string_view keyPath, std::string_view section, std::string_view name,
                     std::string_view value) {
        const SettingsValue one{std::string(name), std::string(value)};
        return WriteValues(keyPath, section, std::span<const SettingsValue>(&one, 1));
    }
    bool WriteInteger(std::string_view keyPath, std::string_view section, std::string_view name, int value) {
        return WriteString(keyPath, section, name, std::to_string(value));
    }

    // The value of `name` in a section read by readSection (the last one when
    // the storage holds it twice).
    static std::optional<std::string> FindValue(const std::vector<SettingsValue>& values,
                                                std::string_view name) {
        for (auto it = values.rbegin(); it != values.rend(); ++it)
            if (SameName(it->name, name)) return it->value;
        return std::nullopt;
    }
    // Decimal text with an optional sign, leading and trailing blanks allowed.
    static std::optional<int> ParseStoredInteger(std::string_view text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
        if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
        int value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return value;
    }
    static bool SameName(std::string_view a, std::string_view b) { return FoldName(a) == FoldName(b); }
    // ASCII letters in lower case. The second byte of a two-byte Shift-JIS
    // character stays as it is: it may look like a letter (or a backslash)
    // but is part of another character.
    static std::string FoldName(std::string_view text) {
        std::string out(text);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(out[i]);
            if (IsShiftJisLeadByte(c)) {
                ++i;
            } else if (c >= 'A' && c <= 'Z') {
                out[i] = char(c - 'A' + 'a');
            }
        }
        return out;
    }
    static bool IsShiftJisLeadByte(unsigned char c) {
        return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    }
};

}  // namespace vellum
