/*
 * Stores each key path's settings in its own INI file in one folder, parsed with inih and
 * rewritten whole on every write. A read loads the file, percent-decodes section and value names,
 * merges repeated names so the later line wins, and converts values back to Shift-JIS through the
 * codec. KeepLinesNotRead then collects, per section, the lines that are no setting. WriteValues
 * first checks that every new line fits inih's line buffer, then loads the current file and sets
 * an unreadable one aside. It merges the new values into the named section and serialises every
 * section, kept lines first, before one atomic write.
 */
#include "platform/ini/ini_settings_backend.h"

#include <ini.h>

#include <algorithm>
#include <cstdint>

#include "platform/set_aside.h"

namespace vellum {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";
// The longest file name we make, before ".ini"; file systems allow 255 bytes.
constexpr std::size_t kMaxFileName = 200;
// The prefix kept by Shorten: at most 180 bytes, plus '~' and 16 hex digits, makes at most 197
// bytes, under kMaxFileName.
constexpr std::size_t kShortenedFileName = 180;
// inih reads a line into a 200-byte buffer (newline and terminator included);
// a longer line would be cut and its rest read as a line of its own.
constexpr std::size_t kMaxLine = 198;

// Writes '%' and the byte's two upper-case hex digits, high nibble first: 0x3D becomes "%3D".
void AppendEscaped(std::string& out, unsigned char c) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// Accepts either letter case, so a hand-edited "%3d" decodes as well as "%3D"; -1 marks a byte
// that is no hex digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX back to its byte; a '%' without two hex digits is taken as written.
std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both bytes after '%' must exist and be hex digits, or the '%' is copied and the scan
        // goes on at the next byte; in "a%3Db" the "%3D" becomes '=' and i skips its two digits.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// True for empty text; any byte 0x80 or above makes it false.
bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Every byte outside letters, digits, '_', '-' and '.' is escaped by EncodeName.
bool IsPlainNameByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// Section and value names: anything that could end a name or a section
// header ('=', ':', ']', blanks, comment marks) is escaped.
std::string EncodeName(std::string_view name) {
    // Example: the name "a b" is written as "a%20b", and "x=y" as "x%3Dy".
    std::string out;
    for (unsigned char c : name) {
        if (IsPlainNameByte(c)) {
            out += char(c);
        } else {
            AppendEscaped(out, c);
        }
    }
    return out;
}

// Each byte is xored into the 64-bit hash, which is then multiplied by the constant. Shortened
// file names depend on this result, so a change to it would make an existing shortened file no
// longer be found.
std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Cuts an over-long name without splitting a %XX and appends the hash of the
// whole name; '~' never appears in an unshortened name.
std::string Shorten(const std::string& name) {
    // Called only for names longer than kMaxFileName, so the bytes at 178 and 179 exist. A '%' at
    // 179 moves the cut to 179, and one at 178 moves it to 178; either way the prefix ends before
    // the whole escape.
    std::size_t cut = kShortenedFileName;
    if (name[cut - 1] == '%') {
        cut -= 1;
    } else if (name[cut - 2] == '%') {
        cut -= 2;
    }
    // The hash covers the whole name, not the prefix, so two long names that share their first 180
    // bytes still get different suffixes unless their hashes collide.
    std::string out = name.substr(0, cut) + "~";
    const std::uint64_t hash = Fnv1a(name);
    // 16 hex digits, high nibble first.
    for (int shift = 60; shift >= 0; shift -= 4) out += kHex[(hash >> shift) & 15];
    return out;
}

// WriteValues writes this as the first line of each file, and KeepLinesNotRead drops it so it is
// not kept a second time. To inih it is a comment because it starts with ';'.
constexpr std::string_view kFileHeader =
    "; Vellum settings: one section per game. Values are UTF-8; %XX is an escaped byte.";

std::string_view TrimmedLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}

// Sections in the order the file first names them. Section and value names are already
// percent-decoded, but values are still in their stored form until load applies DecodeValue.
struct ParseTarget {
    std::vector<std::pair<std::string, std::vector<SettingsValue>>> sections;  // stored (decoded) forms
};

// inih calls this once for each name=value line. Sections are found by SameName, so two headers
// that differ only by folding merge into the first one seen. Returning nonzero lets the parse go
// on.
int OnIniValue(void* user, const char* section, const char* name, const char* value) {
    auto& target = *static_cast<ParseTarget*>(user);
    const std::string sectionName = PercentDecode(section);
    auto found = std::find_if(target.sections.begin(), target.sections.end(),
                              [&](const auto& s) { return SettingsBackend::SameName(s.first, sectionName); });
    if (found == target.sections.end()) {
        target.sections.emplace_back(sectionName, std::vector<SettingsValue>{});
        // The section just added by emplace_back.
        found = target.sections.end() - 1;
    }
    SettingsValue entry{PercentDecode(name), value};
    auto same = std::find_if(found->second.begin(), found->second.end(), [&](const SettingsValue& v) {
        return SettingsBackend::SameName(v.name, entry.name);
    });
    if (same != found->second.end()) {
        same->value = std::move(entry.value);  // a later line wins
    } else {
        found->second.push_back(std::move(entry));
    }
    return 1;
}

}  // namespace

// Comments and lines that are no setting (written by a person or another
// program) stay in the section they stood in, so a write loses nothing.
void IniSettingsBackend::KeepLinesNotRead(std::string_view text, std::vector<Section>& sections) {
    // current starts empty, so lines before the first header belong to the unnamed section, the
    // one WriteValues writes first and without a header.
    std::string current;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        // Steps past the newline; on the last line end equals the size, so the loop ends.
        start = end + 1;
        // The CR comes off raw as well, so a kept line is written back without a stray CR before
        // its new "\n".
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        const std::string_view line = TrimmedLine(raw);
        // Blank lines and the header are dropped; the header is written afresh on each write.
        if (line.empty() || line == kFileHeader) continue;
        // The name between '[' and the first ']' is trimmed and decoded as OnIniValue would, so "[
        // a%20b ]" counts as the section "a b".
        if (line.front() == '[' && line.find(']') != std::string_view::npos) {
            current = PercentDecode(TrimmedLine(line.substr(1, line.find(']') - 1)));
            continue;
        }
        const bool comment = line.front() == ';' || line.front() == '#';
        // A non-comment line holding '=' or ':' is taken as a setting that inih read and is not
        // kept. So "x=1" is skipped, while "junk" and "; note" are kept.
        if (!comment && line.find_first_of("=:") != std::string_view::npos) continue;
        auto section = std::find_if(sections.begin(), sections.end(),
                                    [&](const Section& s) { return SameName(s.name, current); });
        // A section holding only kept lines gets an entry with no values, so a write brings back
        // its header and lines.
        if (section == sections.end()) {
            sections.push_back({current, {}, {}});
            section = sections.end() - 1;
        }
        // raw keeps leading blanks, so the line's indentation is written back as it stood.
        section->keptLines.emplace_back(raw);
    }
}

// Returns false when the file could not be set aside, and WriteValues then writes nothing over it.
// The clock's local time is passed for the name of the set-aside copy.
bool IniSettingsBackend::SetUnreadableFileAside(const std::string& path) {
    const auto kept = SetFileAside(files_, path, "unreadable", clock_.LocalTime());
    if (!kept) {
        Tell(true, path + " cannot be read or set aside; it is not written");
        return false;
    }
    Tell(true, path + " cannot be read; it is kept as " + *kept);
    return true;
}

std::string SettingsFileName(std::string_view keyPath) {
    // Folding first makes key paths that differ only in folded letters share one file.
    const std::string folded = SettingsBackend::FoldName(keyPath);
    std::string name;
    std::string component;
    // Empty components are skipped, so "a\\\\b" and "a\\b" both give "a.b".
    auto endComponent = [&] {
        if (component.empty()) return;
        if (!name.empty()) name += '.';
        name += component;
        component.clear();
    };
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const auto c = static_cast<unsigned char>(folded[i]);
        // A lead byte at the very end has no second byte and is escaped alone by the last branch.
        if (SettingsBackend::IsShiftJisLeadByte(c) && i + 1 < folded.size()) {
            // Both bytes escaped: the second may be a backslash.
            AppendEscaped(component, c);
            AppendEscaped(component, static_cast<unsigned char>(folded[++i]));
        } else if (c == '\\') {
            endComponent();
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
            component += char(c);
        } else {
            AppendEscaped(component, c);
        }
    }
    endComponent();
    // Only a key path with no component at all, such as an empty one or only backslashes, gets
    // this name.
    if (name.empty()) name = "%root";  // never produced by a key path with a component
    // Example: a 250-byte name becomes at most 180 bytes, then '~' and 16 hex digits.
    if (name.size() > kMaxFileName) name = Shorten(name);
    return name + ".ini";
}

// ownFiles_ is declared before files_, so it is built before files_ binds to it when files is
// null. Trailing slashes are stripped but a lone "/" stays: "cfg//" becomes "cfg", and FilePath
// then never doubles the slash.
IniSettingsBackend::IniSettingsBackend(std::string folder, TextCodec& codec, Clock& clock, Report report,
                                       FileSystem* files)
    : folder_(std::move(folder)),
      codec_(codec),
      clock_(clock),
      report_(std::move(report)),
      files_(files ? *files : ownFiles_) {
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

std::string IniSettingsBackend::FilePath(std::string_view keyPath) const {
    // SettingsFileName never holds '/', so the file stays directly inside folder_.
    return folder_ + "/" + SettingsFileName(keyPath);
}

// Text that converts to UTF-8 and back unchanged is written as UTF-8; other
// bytes (not valid Shift-JIS) are written escaped, so nothing is lost.
std::string IniSettingsBackend::EncodeValue(std::string_view shiftJis) {
    // ASCII text needs no conversion. Other text is written as UTF-8 only when converting that
    // UTF-8 back gives the same bytes; otherwise raw is set and every byte 0x80 or above is
    // escaped.
    std::string text(shiftJis);
    bool raw = false;
    if (!IsAscii(shiftJis)) {
        std::string utf8 = codec_.ToUtf8(shiftJis);
        auto back = codec_.FromUtf8(utf8);
        if (back && *back == shiftJis) {
            text = std::move(utf8);
        } else {
            raw = true;
        }
    }
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // inih strips blanks around a value and cuts it at " ;".
        const bool edgeBlank = (c == ' ' || c == '\t') && (i == 0 || i + 1 == text.size());
        // Control bytes, newline among them, are escaped so a value stays on one line. '%' is
        // escaped so PercentDecode never misreads a literal percent sign, and ';' and '#' so they
        // cannot start a comment.
        if (c < 0x20 || c == 0x7F || c == '%' || c == ';' || c == '#' || edgeBlank || (raw && c >= 0x80)) {
            AppendEscaped(out, c);
        } else {
            out += char(c);
        }
    }
    return out;
}

std::string IniSettingsBackend::DecodeValue(std::string_view stored) {
    // ASCII results are returned unchanged. Otherwise the UTF-8 is converted to Shift-JIS, and
    // when that conversion fails the bytes are taken as they were written.
    std::string bytes = PercentDecode(stored);
    if (IsAscii(bytes)) return bytes;
    if (auto shiftJis = codec_.FromUtf8(bytes)) return *shiftJis;
    return bytes;  // written escaped: already Shift-JIS
}

IniSettingsBackend::LoadedFile IniSettingsBackend::load(const std::string& path) {
    LoadedFile loaded;
    const auto bytes = files_.ReadFile(path);
    if (!bytes) {
        // A file that exists but cannot be read is marked unreadable; a missing file simply loads
        // as empty.
        loaded.unreadable = files_.FileSize(path).has_value();
        if (loaded.unreadable) Tell(true, path + " cannot be read; its settings are not used");
        return loaded;
    }
    const std::string text(bytes->begin(), bytes->end());
    ParseTarget target;
    // inih returns the line number of the first line it could not parse, or 0 when every line
    // parsed.
    const int result = ini_parse_string(text.c_str(), OnIniValue, &target);
    if (result > 0)
        Tell(false, path + ": line " + std::to_string(result) + " is not a setting; it is kept as it is");
    for (auto& [name, values] : target.sections) {
        Section section{name, {}, {}};
        // Values are turned from their stored form back to Shift-JIS here, once per load.
        for (auto& value : values) section.values.push_back({value.name, DecodeValue(value.value)});
        loaded.sections.push_back(std::move(section));
    }
    // Runs after the parse, so it may add sections that hold only kept lines.
    KeepLinesNotRead(text, loaded.sections);
    return loaded;
}

std::vector<SettingsValue> IniSettingsBackend::ReadSection(std::string_view keyPath,
                                                           std::string_view section) {
    // Each call reads and parses the whole file; an unreadable file reads as having no values.
    for (Section& s : load(FilePath(keyPath)).sections)
        if (SameName(s.name, section)) return std::move(s.values);
    return {};
}

bool IniSettingsBackend::WriteValues(std::string_view keyPath, std::string_view section,
                                     std::span<const SettingsValue> values) {
    const std::string path = FilePath(keyPath);
    for (const SettingsValue& value : values) {
        // An encoded name, '=' and an encoded value must fit kMaxLine: a 100-byte name with a
        // 98-byte value makes 199 bytes and is refused. One value that is too long stops the whole
        // batch before the file is read.
        if (EncodeName(value.name).size() + 1 + EncodeValue(value.value).size() > kMaxLine) {
            Tell(true, path + ": the value " + value.name + " is too long to be stored");
            return false;
        }
    }
    // The 2 counts the '[' and ']' around the name.
    if (EncodeName(section).size() + 2 > kMaxLine) {
        Tell(true, path + ": the section name is too long to be stored");
        return false;
    }

    LoadedFile loaded = load(path);
    // A file that cannot be read is set aside before a new one replaces it; if setting it aside
    // fails, nothing is written.
    if (loaded.unreadable && !SetUnreadableFileAside(path)) return false;
    std::vector<Section>& sections = loaded.sections;
    auto target = std::find_if(sections.begin(), sections.end(),
                               [&](const Section& s) { return SameName(s.name, section); });
    // A section new to the file goes after all existing ones.
    if (target == sections.end()) {
        sections.push_back({std::string(section), {}, {}});
        target = sections.end() - 1;
    }
    for (const SettingsValue& value : values) {
        auto same = std::find_if(target->values.begin(), target->values.end(),
                                 [&](const SettingsValue& v) { return SameName(v.name, value.name); });
        if (same != target->values.end()) {
            // Keeps the name as it was stored and replaces only its value.
            same->value = value.value;
        } else {
            target->values.push_back(value);
        }
    }

    std::string text = std::string(kFileHeader) + "\n";
    // Values that stood before any section header stay there.
    std::stable_partition(sections.begin(), sections.end(), [](const Section& s) { return s.name.empty(); });
    for (const Section& s : sections) {
        if (!s.name.empty()) text += "\n[" + EncodeName(s.name) + "]\n";
        // Kept lines are written before the section's values.
        for (const std::string& line : s.keptLines) text += line + "\n";
        for (const SettingsValue& value : s.values)
            text += EncodeName(value.name) + "=" + EncodeValue(value.value) + "\n";
    }
    // The folder is created on each write, before the file is replaced.
    if (!files_.MakeDirectories(folder_)) {
        Tell(true, "cannot create the settings folder " + folder_);
        return false;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (!files_.WriteFileAtomic(path, std::span<const std::uint8_t>(bytes, text.size()))) {
        Tell(true, "cannot write the settings file " + path);
        return false;
    }
    return true;
}

}  // namespace vellum
