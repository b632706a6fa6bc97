/*
 * Reads and writes gettext PO text for catalogs of single-form messages. ParsePoFile drops a UTF-8
 * byte order mark, cuts the text at each '\n' and passes every line with its 1-based number to a
 * PoReader. The reader gathers comments and keyword strings into one pending entry, and Finish
 * flushes that entry when the next entry begins and once more at the end. The first entry with an
 * empty msgid and no msgctxt becomes the catalog header rather than an entry. WritePoFile goes the
 * other way: it writes the header entry, then each entry's comments and the strings quoted by
 * PoQuoted.
 */
#include "translation/po_catalog.h"

namespace vellum {
namespace {

// Trims spaces and tabs at the front, and also '\r' at the back, so CRLF line endings read the
// same as LF ones.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// -1 marks a byte that is no hex digit, and Unescape's \x run stops at the first such byte.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One escape after the backslash at `text[i]`; advances `i` past it.
bool Unescape(std::string_view text, std::size_t& i, std::string& out) {
    // The two tables pair by position: the letter at index k of kFrom stands for the byte at index
    // k of kTo, so 'n' at index 0 gives '\n'.
    static constexpr std::string_view kFrom = "ntr\\\"abfv?'", kTo = "\n\t\r\\\"\a\b\f\v?'";
    // A backslash at the very end reads as '\0'. That byte matches no table letter, no octal digit
    // and no 'x', so the escape fails.
    const char c = i + 1 < text.size() ? text[i + 1] : '\0';
    if (auto k = kFrom.find(c); c != '\0' && k != std::string_view::npos) {
        out += kTo[k];
        i += 2;
        return true;
    }
    int value = 0;
    std::size_t j = i + 1;
    // An octal escape takes at most three digits (j < i + 4), so "\1012" gives byte 0101 followed
    // by the plain '2'.
    if (c >= '0' && c <= '7') {
        for (; j < text.size() && j < i + 4 && text[j] >= '0' && text[j] <= '7'; ++j)
            value = value * 8 + (text[j] - '0');
    } else if (c == 'x') {
        // A hex escape takes every hex digit after the 'x'. If j is still i + 2, no digit
        // followed, as in "\xg".
        for (++j; j < text.size() && HexValue(text[j]) >= 0; ++j) value = value * 16 + HexValue(text[j]);
        if (j == i + 2) return false;
    } else {
        return false;
    }
    // "\x41" gives 65, a plain byte. "\x100" gives 256 and fails, and so do "\0" and "\x00".
    if (value == 0 || value > 0xFF) return false;  // a message never holds a zero byte
    out += char(value);
    i = j;
    return true;
}

// A quoted string, appended unescaped to `out`.
bool ReadQuoted(std::string_view text, std::string& out, std::string& reason) {
    // The quotes must be the first and last bytes after trimming; a lone '"' fails the size test.
    text = Trimmed(text);
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
        reason = "a string must stand in double quotes";
        return false;
    }
    text = text.substr(1, text.size() - 2);
    // Once the outer quotes are gone, an unescaped '"' means the line held more than one string,
    // as in "a" "b".
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '"') {
            reason = "a double quote inside a string must be escaped as \\\"";
            return false;
        }
        if (text[i] != '\\') {
            out += text[i++];
        } else if (!Unescape(text, i, out)) {
            reason = "unknown escape sequence in a string";
            return false;
        }
    }
    return true;
}

void AddComment(std::string_view line, PoEntry& entry) {
    // The first two bytes decide the comment kind. The body is the rest with blanks trimmed, so
    // "#. note" stores "note". Other comment lines, such as "# ...", are dropped.
    const std::string_view body = line.size() > 2 ? Trimmed(line.substr(2)) : std::string_view{};
    if (line.starts_with("#.")) entry.extractedComments.emplace_back(body);
    if (line.starts_with("#:")) entry.references.emplace_back(body);
    // A "#," flag line that holds "fuzzy" anywhere, as in "#, c-format, fuzzy", marks the entry.
    if (line.starts_with("#,") && body.find("fuzzy") != std::string_view::npos) entry.fuzzy = true;
}

// Reads entries line by line; an entry ends where the next one's first
// comment or keyword follows its msgstr.
class PoReader {
  public:
    bool Line(std::string_view line, std::size_t number, PoError& error);
    bool Finish(PoError& error);
    PoCatalog& catalog() { return catalog_; }

  private:
    bool Keyword(std::string_view keyword, std::size_t number, std::string& reason);

    PoCatalog catalog_;
    PoEntry entry_;
    // The string that bare "..." continuation lines append to. It points into entry_, and Finish
    // clears it so no continuation line reaches a finished entry.
    std::string* target_ = nullptr;
    bool seenId_ = false;
    bool seenTranslation_ = false;
    // Kept across entries so that a second header entry can be refused.
    bool seenHeader_ = false;
    // The first line of the pending entry, where errors found in Finish are reported; 0 while no
    // entry is open.
    std::size_t startLine_ = 0;
};

bool PoReader::Finish(PoError& error) {
    // Comments with neither msgid nor msgstr after them, as at the end of a file, are dropped
    // without error.
    if (!seenId_ && !seenTranslation_) return true;
    if (!seenTranslation_) {
        error = {startLine_, "the entry has a msgid but no msgstr"};
        return false;
    }
    // An empty msgid with no msgctxt is the header; an empty msgid with a msgctxt is an ordinary
    // entry.
    if (entry_.id.empty() && !entry_.context) {
        if (seenHeader_) {
            error = {startLine_, "a second header entry (msgid \"\")"};
            return false;
        }
        seenHeader_ = true;
        catalog_.header = entry_.translation;
    } else {
        catalog_.entries.push_back(std::move(entry_));
    }
    // The reset comes after the move, so the next entry starts fresh, with no pointer into the old
    // one.
    entry_ = {};
    target_ = nullptr;
    seenId_ = seenTranslation_ = false;
    startLine_ = 0;
    return true;
}

bool PoReader::Keyword(std::string_view keyword, std::size_t number, std::string& reason) {
    if (keyword == "msgctxt") {
        // Keyword records a reason but still sets target_; Line reads the string only when the
        // reason stays empty.
        if (entry_.context || seenId_) reason = "msgctxt must come first in its entry, once";
        entry_.context.emplace();
        target_ = &*entry_.context;
    } else if (keyword == "msgid") {
        if (seenId_) reason = "a second msgid in one entry";
        seenId_ = true;
        target_ = &entry_.id;
    } else if (keyword == "msgstr") {
        if (!seenId_) reason = "msgstr without its msgid";
        seenTranslation_ = true;
        entry_.line = number;
        target_ = &entry_.translation;
    } else if (keyword == "msgid_plural" || keyword.starts_with("msgstr[")) {
        reason = "plural forms are not used by game text";
    } else {
        reason = "unknown keyword '" + std::string(keyword) + "'";
    }
    return reason.empty();
}

bool PoReader::Line(std::string_view line, std::size_t number, PoError& error) {
    line = Trimmed(line);
    if (line.empty() || line.starts_with("#~")) return true;
    // Comment lines and the msgctxt and msgid keywords start an entry. When one follows a msgstr,
    // the pending entry is finished first, so comments placed before a msgid belong to the entry
    // after them. msgstr lines and bare string lines never start an entry.
    const bool startsEntry = line[0] == '#' || line.starts_with("msgctxt") ||
                             (line.starts_with("msgid") && !line.starts_with("msgid_plural"));
    if (startsEntry && seenTranslation_ && !Finish(error)) return false;
    // The first line of an entry sets startLine_, whether that line is a comment or a keyword.
    if (startLine_ == 0) startLine_ = number;
    std::string reason;
    if (line[0] == '#') {
        AddComment(line, entry_);
        return true;
    }
    if (line[0] == '"') {
        if (!target_) reason = "a string outside of msgctxt, msgid and msgstr";
        // Continuation lines append to whichever string the last keyword chose: msgid "" followed
        // by "Hello " and "world" gives "Hello world".
        if (target_) ReadQuoted(line, *target_, reason);
    } else {
        // The keyword runs up to the first blank. With no blank the string part is empty, and
        // ReadQuoted reports the missing quotes.
        const std::size_t space = line.find_first_of(" \t");
        const std::string_view keyword = line.substr(0, space);
        if (Keyword(keyword, number, reason))
            ReadQuoted(space == std::string_view::npos ? "" : line.substr(space), *target_, reason);
    }
    if (!reason.empty()) error = {number, reason};
    return reason.empty();
}

// Returns '\0' for bytes that have no letter escape; PoQuoted treats that as false.
char EscapeLetter(char c) {
    switch (c) {
        case '\n':
            return 'n';
        case '\t':
            return 't';
        case '\r':
            return 'r';
        case '\\':
            return '\\';
        case '"':
            return '"';
        case '\a':
            return 'a';
        case '\b':
            return 'b';
        case '\f':
            return 'f';
        case '\v':
            return 'v';
        default:
            return '\0';
    }
}

}  // namespace

std::string PoQuoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (const char letter = EscapeLetter(c)) {
            out += '\\';
            out += letter;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            static constexpr char kDigits[] = "01234567";
            const auto byte = static_cast<unsigned char>(c);
            out += {'\\', kDigits[byte >> 6], kDigits[(byte >> 3) & 7], kDigits[byte & 7]};
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string WritePoFile(const PoCatalog& catalog) {
    // The header entry always comes first. Its msgstr line is empty, and the header text follows
    // as continuation lines.
    std::string out = "msgid \"\"\nmsgstr \"\"\n";
    std::string_view header = catalog.header;
    while (!header.empty()) {
        // One string per '\n'-ended piece, or the whole rest when no '\n' is left: "A: 1\nB: 2"
        // gives "A: 1\n" and then "B: 2".
        const std::size_t end = std::min(header.find('\n'), header.size() - 1) + 1;
        out += PoQuoted(header.substr(0, end)) + "\n";
        header.remove_prefix(end);
    }
    for (const PoEntry& entry : catalog.entries) {
        out += "\n";
        // The prefixes carry a blank, which AddComment trims off again on reading.
        for (const std::string& comment : entry.extractedComments) out += "#. " + comment + "\n";
        for (const std::string& reference : entry.references) out += "#: " + reference + "\n";
        if (entry.fuzzy) out += "#, fuzzy\n";
        if (entry.context) out += "msgctxt " + PoQuoted(*entry.context) + "\n";
        out += "msgid " + PoQuoted(entry.id) + "\nmsgstr " + PoQuoted(entry.translation) + "\n";
    }
    return out;
}

std::optional<PoCatalog> ParsePoFile(std::string_view text, PoError& error) {
    PoReader reader;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::size_t number = 0;
    while (!text.empty()) {
        // With no '\n' left, end is the text's size, so a last line without a newline is still
        // read.
        const std::size_t end = std::min(text.find('\n'), text.size());
        if (!reader.Line(text.substr(0, end), ++number, error)) return std::nullopt;
        // The min stops the removal at the text's end when the last line has no newline.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    // No line follows the last entry, so it is flushed here.
    if (!reader.Finish(error)) return std::nullopt;
    return std::move(reader.catalog());
}

}  // namespace vellum
