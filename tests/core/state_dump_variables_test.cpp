/*
 * Puts known values into each variable bank and into one run setting, builds the state dump, and
 * checks how each bank appears as a JSON array. ArrayOf pulls one array out of the dump text so
 * that each bank can be compared on its own.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/state_dump.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

// The text of the JSON array that follows "name": in the dump.
std::string ArrayOf(const std::string& dump, const std::string& name) {
    // The search key includes the quote marks, colon and bracket, so "V" does not match inside
    // another name. A missing key returns "<missing>" so the failing EXPECT shows it plainly.
    const std::size_t key = dump.find("\"" + name + "\": [");
    if (key == std::string::npos) return "<missing>";
    const std::size_t open = dump.find('[', key);
    // The array runs up to the first ']' after its opening bracket, so this only suits arrays
    // whose items contain no ']'.
    return dump.substr(open, dump.find(']', open) - open + 1);
}

TEST(StateDumpVariablesTest, BanksAppearAsTheScriptsSeeThem) {
    test::TestPlatform platform;
    auto state = platform.MakeState();
    VariableBanks& vars = state->vars;
    vars.V(0) = 7;
    vars.V(999) = -2;
    vars.G(9) = 4;
    state->run.AutoSpeed = 3;  // S026
    vars.F.set(999);
    vars.F.set(3);
    vars.T.set(9999);
    vars.cg.set(3999);
    vars.recollection.set(0);
    vars.readMarks.set(80000);
    const char kTesuto[] = "\x83\x65\x83\x58\x83\x67";  // テスト
    // sizeof includes the terminating zero, so the copied string ends inside slot 1.
    std::memcpy(vars.strings[1].data(), kTesuto, sizeof kTesuto);

    const std::string dump = BuildStateDump(*state);
    const std::string v = ArrayOf(dump, "V");
    EXPECT_EQ(v.substr(0, 4), "[7, ");
    EXPECT_EQ(v.substr(v.size() - 5), ", -2]");
    EXPECT_EQ(ArrayOf(dump, "G"), "[0, 0, 0, 0, 0, 0, 0, 0, 0, 4]");
    // S has 26 zeros and then AutoSpeed's 3, so the dump puts AutoSpeed at index 26.
    std::string sPrefix = "[";
    for (int n = 0; n < 26; ++n) sPrefix += "0, ";
    sPrefix += "3, ";
    EXPECT_EQ(ArrayOf(dump, "S").substr(0, sPrefix.size()), sPrefix);
    // F was set as 999 and then 3, but the dump lists the set indices in ascending order.
    EXPECT_EQ(ArrayOf(dump, "F"), "[3, 999]");
    // E was never set, so it appears as an empty array.
    EXPECT_EQ(ArrayOf(dump, "E"), "[]");
    EXPECT_EQ(ArrayOf(dump, "T"), "[9999]");
    EXPECT_EQ(ArrayOf(dump, "cg"), "[3999]");
    EXPECT_EQ(ArrayOf(dump, "recollection"), "[0]");
    EXPECT_EQ(ArrayOf(dump, "read_marks"), "[80000]");
    EXPECT_EQ(ArrayOf(dump, "strings"), "[\"\", \"テスト\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\"]");
}

}  // namespace
}  // namespace vellum
