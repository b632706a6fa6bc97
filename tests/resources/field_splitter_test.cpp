/*
 * Tests SplitField, which returns the k-th field of a list split at both commas and colons, and
 * ParseDecimal, which turns a whole text into an int or gives nothing. Both are checked against
 * tables of cases.
 */
#include "resources/field_splitter.h"

#include <gtest/gtest.h>

namespace vellum {
namespace {

TEST(SplitField, TakesTheTextBetweenSeparators) {
    struct Case {
        std::string_view list;
        std::size_t k;
        std::string_view field;
    };
    // Fields are counted from 0. Colons separate just like commas ("a:b,c" field 1 is "b"). A
    // field past the end, or between two adjacent separators, is an empty view. Blanks inside a
    // field are kept, as in " 12 ".
    const Case cases[] = {
        {"1,2,3", 0, "1"}, {"1,2,3", 2, "3"}, {"1,2,3", 3, ""},       {"a:b,c", 1, "b"}, {"a,,c", 1, ""},
        {"", 0, ""},       {"", 5, ""},       {"abc", 0, "abc"},      {"abc", 1, ""},    {"a,b,", 2, ""},
        {",x", 0, ""},     {",x", 1, "x"},    {" 12 , 3", 0, " 12 "},
    };
    // The streamed list and index name the failing case in the test output.
    for (const Case& c : cases) EXPECT_EQ(SplitField(c.list, c.k), c.field) << c.list << " field " << c.k;
}

TEST(SplitField, KeepsShiftJisCharactersWhole) {
    // Trail bytes are never ',' or ':', so a name with a 0x5C trail byte stays whole.
    const std::string list = "3,\x83\x5C\x83\x74\x83\x67,F80";
    EXPECT_EQ(SplitField(list, 1), "\x83\x5C\x83\x74\x83\x67");
    EXPECT_EQ(SplitField(list, 2), "F80");
}

TEST(ParseDecimal, AcceptsSignedDecimalsAfterBlanks) {
    struct Case {
        std::string_view text;
        std::optional<int> value;
    };
    // Blanks are allowed only before the number. One sign is accepted, and any trailing character
    // fails. A value outside int fails instead of wrapping. The minimum is written -2147483647 - 1
    // so the expression stays an int.
    const Case cases[] = {
        {"0", 0},
        {"20", 20},
        {"-15", -15},
        {"+7", 7},
        {"  42", 42},
        {"\t-3", -3},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"12a", std::nullopt},
        {"0x10", std::nullopt},
        {"12 ", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace vellum
