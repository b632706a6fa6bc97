/*
 * Tests SplitAtCommas against a table of texts under three option sets: every comma splits,
 * leading blanks are trimmed, and an empty last field is dropped. Each case carries a name that
 * PrintTo and the instantiation's name generator use, so a failure shows which text broke. A
 * separate test checks that the fields are views into the given text.
 */
#include "base/comma_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {
namespace {

struct SplitCase {
    const char* name;
    std::string text;
    CommaSplit how;
    std::vector<std::string> expected;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitAtCommasTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitAtCommasTest, GivesEachFieldInOrder) {
    const std::vector<std::string_view> fields = SplitAtCommas(GetParam().text, GetParam().how);
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.end()), GetParam().expected);
}

// Default options: every comma splits and every field is kept as it is.
constexpr CommaSplit kEveryComma{};
// Trims only leading blanks and tabs, so "  a " gives "a ".
constexpr CommaSplit kTrimmed{.trimLeadingSpaces = true};
// Drops an empty last field, so "" gives no field at all and "a,b," gives two fields.
constexpr CommaSplit kAsRead{.dropEmptyLastField = true};

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitAtCommasTest,
    ::testing::Values(SplitCase{"no_comma", "BG01", kEveryComma, {"BG01"}},
                      SplitCase{"empty_text_is_one_empty_field", "", kEveryComma, {""}},
                      SplitCase{"empty_fields_kept", "a,,b", kEveryComma, {"a", "", "b"}},
                      SplitCase{"trailing_comma_opens_a_field", "a,b,", kEveryComma, {"a", "b", ""}},
                      SplitCase{"leading_comma", ",a", kEveryComma, {"", "a"}},
                      SplitCase{"only_a_comma", ",", kEveryComma, {"", ""}},
                      SplitCase{"spaces_kept", " a, b ", kEveryComma, {" a", " b "}},
                      // Two-byte characters either side of the comma stay whole.
                      SplitCase{"shift_jis_text", "\x82\xA0,\x82\xA2", kEveryComma, {"\x82\xA0", "\x82\xA2"}},
                      SplitCase{"trim_only_leading_spaces", "  a ,\tb,   ", kTrimmed, {"a ", "\tb", ""}},
                      SplitCase{"as_read_no_comma", "a", kAsRead, {"a"}},
                      SplitCase{"as_read_empty_text_has_none", "", kAsRead, {}},
                      SplitCase{"as_read_trailing_comma_ends_the_list", "a,b,", kAsRead, {"a", "b"}},
                      SplitCase{"as_read_empty_fields_inside_kept", "a,,b", kAsRead, {"a", "", "b"}},
                      SplitCase{"as_read_only_a_comma", ",", kAsRead, {""}},
                      SplitCase{"as_read_two_trailing_commas", "a,,", kAsRead, {"a", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplitAtCommas, FieldsPointIntoTheText) {
    const std::string_view text = "ab,cd";
    const auto fields = SplitAtCommas(text);
    ASSERT_EQ(fields.size(), 2u);
    // The second field of "ab,cd" starts at offset 3, just past the comma. Its data pointer must
    // be that address in `text`, which shows the field points into the text.
    EXPECT_EQ(fields[1].data(), text.data() + 3);
}

}  // namespace
}  // namespace vellum
