#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// gettext PO files, as translators' editors read and write them: the subset
// that a catalog of single-form messages uses (no plural forms).
namespace vellum {

struct PoEntry {
    std::vector<std::string> extractedComments;  // "#." lines
    std::vector<std::string> references;         // "#:" lines
    bool fuzzy = false;                          // "#, fuzzy": a guess the translator has not confirmed
    std::optional<std::string> context;          // msgctxt
    std::string id;                              // msgid
    std::string translation;                     // msgstr
    std::size_t line = 0;                        // 1-based line of the msgstr keyword in the file read
};

struct PoCatalog {
    std::string header;  // the header entry's msgstr ("Name: value\n" fields)
    std::vector<PoEntry> entries;
};

struct PoError {
    std::size_t line = 0;
    std::string reason;
};

// The whole file: the header entry, then every entry, separated by blank
// lines; strings in one line each, escaped as C strings.
std::string WritePoFile(const PoCatalog& catalog);

// Reads a PO file. Obsolete entries ("#~") are left out. Nothing, with
// `error` set, on anything that is not a well-formed single-form entry.
std::optional<PoCatalog> ParsePoFile(std::string_view text, PoError& error);

// `text` as a quoted PO string.
std::string PoQuoted(std::string_view text);

}  // namespace vellum
