/*
 * Checks LoadScript, which finds a script member by its upper-cased name through the fixture's
 * source, copies it into the main or auxiliary buffer and restarts reading. It also checks
 * ReadNextAuxLine, which hands out the auxiliary buffer's lines one at a time.
 */
#include "script/load_script.h"

#include <gtest/gtest.h>

#include "script/script_fixture.h"

namespace vellum {
namespace {

class LoadScriptTest : public test::ScriptFixture {};

// The lookup uses SCENE1, while loadedName keeps the caller's spelling. A length of 6 is 'hello'
// plus its ending 0 byte, read back un-negated. Loading also resets the read position and clears
// S(10).
TEST_F(LoadScriptTest, LoadsTheMainBufferByUpperCasedNameAndStartsIt) {
    AddScript("SCENE1", {"hello"});
    state->run.ScriptRunning = false;
    state->vars.S(10) = 44;
    state->script.readPosition = 9;
    ASSERT_TRUE(LoadScript(*state, "Scene1", ScriptTarget::Main));
    const ScriptBuffer& script = state->script;
    EXPECT_EQ(NameView(script.loadedName), "Scene1");
    EXPECT_EQ(script.length, 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(script.main.data())), "hello");
    EXPECT_EQ(script.readPosition, 0);
    EXPECT_TRUE(script.needLine);
    EXPECT_TRUE(state->run.ScriptRunning);
    EXPECT_EQ(state->vars.S(10), 0);
}

// A failed lookup leaves the running 8-byte buffer, its read position and the empty loaded name as
// they were.
TEST_F(LoadScriptTest, AMissingScriptChangesNothing) {
    start({"running"});
    state->script.readPosition = 3;
    EXPECT_FALSE(LoadScript(*state, "nothere", ScriptTarget::Main));
    EXPECT_EQ(state->script.readPosition, 3);
    EXPECT_EQ(state->script.length, 8);
    EXPECT_EQ(NameView(state->script.loadedName), "");
}

// A member of exactly kScriptBufferBytes loads, but one byte more is refused. A 30-letter name is
// refused even though a member is stored under it.
TEST_F(LoadScriptTest, RefusesMembersLargerThanTheBufferAndOverlongNames) {
    members["BIG"] = std::vector<std::uint8_t>(std::size_t(kScriptBufferBytes) + 1, 0);
    EXPECT_FALSE(LoadScript(*state, "big", ScriptTarget::Main));
    members["FULL"] = std::vector<std::uint8_t>(std::size_t(kScriptBufferBytes), 0);
    EXPECT_TRUE(LoadScript(*state, "full", ScriptTarget::Main));
    const std::string longName(30, 'A');
    members[longName] = {0};
    EXPECT_FALSE(LoadScript(*state, longName, ScriptTarget::Main));
}

// An empty member still loads, and the step finds nothing to read, so the position stays at 0.
TEST_F(LoadScriptTest, AnEmptyScriptEndsAtOnce) {
    members["EMPTY"] = {};
    ASSERT_TRUE(LoadScript(*state, "empty", ScriptTarget::Main));
    step();
    EXPECT_EQ(state->script.readPosition, 0);
    EXPECT_EQ(state->script.length, 0);
}

// Loading into the auxiliary buffer leaves the main buffer's 10 bytes alone. ReadNextAuxLine then
// returns each line, empty ones too, until the position reaches auxLength.
TEST_F(LoadScriptTest, AuxiliaryBufferIsReadLineByLine) {
    AddScript("LIST", {"one", "", "three"});
    start({"main text"});
    ASSERT_TRUE(LoadScript(*state, "list", ScriptTarget::Auxiliary));
    EXPECT_EQ(state->script.length, 10);  // the main script is untouched
    std::int32_t position = 0;
    std::vector<std::string> lines;
    while (auto line = ReadNextAuxLine(state->script, position)) lines.emplace_back(*line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "", "three"}));
    EXPECT_EQ(position, state->script.auxLength);
}

}  // namespace
}  // namespace vellum
