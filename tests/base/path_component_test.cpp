/*
 * Tests SafePathComponent, which makes one file name component out of a name. Separators and
 * control bytes become '_', and dot patterns that would climb or hide a path are broken up, while
 * Japanese text, blanks and inner dots as in "v1.2" stay. Empty input gives "_", and long names
 * are cut between UTF-8 characters. The table cases name themselves through the same PrintTo and
 * name-generator pattern.
 */
#include "base/path_component.h"

#include <gtest/gtest.h>

namespace vellum {
namespace {

struct ComponentCase {
    const char* name;
    std::string input;
    std::string expected;
};

void PrintTo(const ComponentCase& c, std::ostream* os) {
    *os << c.name;
}

class SafePathComponentTest : public ::testing::TestWithParam<ComponentCase> {};

TEST_P(SafePathComponentTest, MakesOneHarmlessReadableName) {
    EXPECT_EQ(SafePathComponent(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SafePathComponentTest,
    ::testing::Values(ComponentCase{"plain", "MYGAME_2", "MYGAME_2"},
                      ComponentCase{"japanese_stays_readable", "ゲーム 体験版", "ゲーム 体験版"},
                      ComponentCase{"empty", "", "_"}, ComponentCase{"dot", ".", "_"},
                      ComponentCase{"parent", "..", "_."}, ComponentCase{"hidden", ".config", "_config"},
                      ComponentCase{"dots_inside", "a..b", "a._b"}, ComponentCase{"version", "v1.2", "v1.2"},
                      ComponentCase{"separators", "a/b\\c", "a_b_c"}, ComponentCase{"climb", "../x", "_._x"},
                      ComponentCase{"control_bytes", std::string("a\0b\n\x7f", 5), "a_b__"},
                      ComponentCase{"c1_control", "a\xC2\x85z", "a_z"}),
    [](const auto& info) { return std::string(info.param.name); });

// 100 three-byte characters make 300 bytes. The result must be at most 120 bytes, a multiple of 3
// and a prefix of the name, so the cut falls between characters.
TEST(SafePathComponent, LongNameIsCutAtACharacterBoundary) {
    std::string name;
    for (int i = 0; i < 100; ++i) name += "あ";  // three bytes each
    const std::string safe = SafePathComponent(name);
    EXPECT_LE(safe.size(), 120u);
    EXPECT_EQ(safe.size() % 3, 0u);
    EXPECT_EQ(safe, name.substr(0, safe.size()));
}

}  // namespace
}  // namespace vellum
