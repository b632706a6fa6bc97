// Reading and writing gettext PO catalogs.
#include "translation/po_catalog.h"

#include <gtest/gtest.h>

namespace vellum {
namespace {

// A failed parse is recorded with the error's line and reason. An empty catalog is returned so the
// caller's checks still run.
PoCatalog Parse(const std::string& text) {
    PoError error;
    auto catalog = ParsePoFile(text, error);
    EXPECT_TRUE(catalog) << "line " << error.line << ": " << error.reason;
    return catalog.value_or(PoCatalog{});
}

TEST(PoCatalog, AwkwardTextSurvivesWritingAndReading) {
    const std::vector<std::string> texts = {
        "plain",
        "\"quoted\"",
        "back\\slash",
        "tab\there",
        "bell\a and \x01 byte",
        "[col 2]赤[col 0]と＄０",
        "trailing backslash \\",
        "",
    };
    PoCatalog catalog;
    catalog.header = "Content-Type: text/plain; charset=UTF-8\nLanguage: en\n";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        PoEntry entry;
        entry.context = "MAIN:" + std::to_string(i + 1);
        entry.id = texts[i];
        // Translations are the texts in reverse order, so for eight texts no entry's msgstr equals
        // its msgid. The empty string is tried as both a msgid and a msgstr.
        entry.translation = texts[texts.size() - 1 - i];
        entry.extractedComments = {"speaker: 茜"};
        entry.references = {*entry.context};
        // Only the third entry is fuzzy, so a flag that leaked into neighbouring entries would
        // show.
        entry.fuzzy = i == 2;
        catalog.entries.push_back(entry);
    }
    // Writing and then reading must give back every field of every entry, along with the header.
    const PoCatalog back = Parse(WritePoFile(catalog));
    EXPECT_EQ(back.header, catalog.header);
    ASSERT_EQ(back.entries.size(), catalog.entries.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(back.entries[i].context, catalog.entries[i].context);
        EXPECT_EQ(back.entries[i].id, catalog.entries[i].id);
        EXPECT_EQ(back.entries[i].translation, catalog.entries[i].translation);
        EXPECT_EQ(back.entries[i].extractedComments, catalog.entries[i].extractedComments);
        EXPECT_EQ(back.entries[i].references, catalog.entries[i].references);
        EXPECT_EQ(back.entries[i].fuzzy, catalog.entries[i].fuzzy);
    }
}

TEST(PoCatalog, ReadsWhatEditorsWrite) {
    // Wrapped strings, CRLF line ends, obsolete entries, entries without a
    // blank line between them, and each msgstr's own line number.
    const PoCatalog catalog = Parse(
        "# translator's note\r\n"
        "msgid \"\"\r\n"
        "msgstr \"\"\r\n"
        "\"Language: en\\n\"\r\n"
        "\r\n"
        "#, fuzzy, no-c-format\n"
        "msgctxt \"MAIN:3\"\n"
        "msgid \"\"\n"
        "\"first \"\n"
        "\"second\"\n"
        "msgstr \"one \"\n"
        "\"\\x41\\101\"\n"
        "msgctxt \"MAIN:4\"\n"
        "msgid \"x\"\n"
        "msgstr \"y\"\n"
        "#~ msgctxt \"OLD:1\"\n"
        "#~ msgid \"gone\"\n"
        "#~ msgstr \"weg\"\n");
    // The header comes from the msgid "" entry's msgstr with its \n unescaped. The translator
    // comment and the CRLF line ends leave no trace.
    EXPECT_EQ(catalog.header, "Language: en\n");
    // Neither the header nor the three obsolete "#~" lines count as entries.
    ASSERT_EQ(catalog.entries.size(), 2u);
    EXPECT_TRUE(catalog.entries[0].fuzzy);
    EXPECT_EQ(catalog.entries[0].id, "first second");
    // The hex escape \x41 and the octal escape \101 both give 'A', and the wrapped pieces are
    // joined.
    EXPECT_EQ(catalog.entries[0].translation, "one AA");
    // The entry's line is its msgstr line. Counting from the translator note, `msgstr "one "` is
    // the eleventh line.
    EXPECT_EQ(catalog.entries[0].line, 11u);
    EXPECT_EQ(catalog.entries[1].context, "MAIN:4");
    EXPECT_FALSE(catalog.entries[1].fuzzy);
    EXPECT_EQ(catalog.entries[1].line, 15u);
}

TEST(PoCatalog, MalformedFilesAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        std::size_t line;
        const char* reason;
    };
    // Each case must fail with exactly this line and reason. An entry with no msgstr is reported
    // at its first line, while a second header is reported where it starts.
    const Case cases[] = {
        {"msgid \"a\"\nmsgstr \"b\n", 2, "a string must stand in double quotes"},
        {"msgid \"a\"\nmsgstr \"b\"c\"\n", 2, "a double quote inside a string must be escaped as \\\""},
        {"msgid \"a\\q\"\nmsgstr \"\"\n", 1, "unknown escape sequence in a string"},
        {"msgid \"a\\0\"\nmsgstr \"\"\n", 1, "unknown escape sequence in a string"},
        {"msgid \"a\"\n\nmsgid \"b\"\nmsgstr \"\"\n", 3, "a second msgid in one entry"},
        {"msgstr \"b\"\n", 1, "msgstr without its msgid"},
        {"msgid \"a\"\nmsgid_plural \"as\"\n", 2, "plural forms are not used by game text"},
        {"msgid \"a\"\nmsgstr[0] \"b\"\n", 2, "plural forms are not used by game text"},
        {"\"loose\"\n", 1, "a string outside of msgctxt, msgid and msgstr"},
        {"msgid \"a\"\nmsgtxt \"b\"\n", 2, "unknown keyword 'msgtxt'"},
        {"msgctxt \"M:1\"\nmsgid \"a\"\n", 1, "the entry has a msgid but no msgstr"},
        {"msgid \"\"\nmsgstr \"A: b\\n\"\n\nmsgid \"\"\nmsgstr \"\"\n", 4,
         "a second header entry (msgid \"\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PoError error;
        EXPECT_FALSE(ParsePoFile(c.text, error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.reason, c.reason);
    }
}

}  // namespace
}  // namespace vellum
