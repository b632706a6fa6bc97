#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "resources/script_member.h"
#include "script/interpreter.h"
#include "script/load_script.h"
#include "script/script_buffer.h"
#include "support/test_platform.h"
#include "text/backlog_lines.h"

namespace vellum::test {

// Script lines written in UTF-8, converted to Shift-JIS and each ended by a 0 byte.
inline std::vector<std::uint8_t> ScriptBytes(TextCodec& codec, const std::vector<std::string>& lines) {
    std::vector<std::uint8_t> bytes;
    for (const std::string& line : lines) {
        const auto sjis = codec.FromUtf8(line);
        EXPECT_TRUE(sjis.has_value()) << line;
        if (sjis) bytes.insert(bytes.end(), sjis->begin(), sjis->end());
        bytes.push_back(0);
    }
    return bytes;
}

// An engine with headless adapters and scripts kept in memory: `addScript`
// makes a script member that Load script finds by name (stored negated, as
// the archives hold them).
class ScriptFixture : public ::testing::Test {
  protected:
    ScriptFixture() {
        // A typical text layout: 52 bytes a row in the window, 60 in the full-screen layout.
        state->definition.MOJI_MAX_X = 52;
        state->definition.MOJI_MAX2_X = 60;
        state->definition.MOJI_MAX_Y = 4;
        state->definition.MOJI_MAX2_Y = 18;
        state->script.source =
            [this](std::string_view upperName) -> std::optional<std::span<const std::uint8_t>> {
            ++loadRequests;
            const auto it = members.find(std::string(upperName));
            if (it == members.end()) return std::nullopt;
            return std::span<const std::uint8_t>(it->second);
        };
        state->run.ScriptRunning = true;
    }

    void AddScript(const std::string& upperName, const std::vector<std::string>& lines) {
        auto bytes = ScriptBytes(platform.codec, lines);
        NegateBytes(bytes);
        members[upperName] = std::move(bytes);
    }
    // Puts the lines straight into the main buffer and starts at the first.
    void start(const std::vector<std::string>& lines, const std::string& name = "main") {
        const auto bytes = ScriptBytes(platform.codec, lines);
        ASSERT_LE(bytes.size(), state->script.main.size());
        std::copy(bytes.begin(), bytes.end(), state->script.main.begin());
        state->script.length = std::int32_t(bytes.size());
        state->script.readPosition = 0;
        state->script.needLine = true;
        SetName(state->script.currentName, name);
    }
    void step(int times = 1) {
        for (int i = 0; i < times; ++i) RunInterpreterStep(*state);
    }
    // Steps until the script waits (WaitKind, WaitTicks or a hold), at most `limit` times.
    void StepUntilWait(int limit = 500) {
        for (int i = 0; i < limit; ++i) {
            if (run().WaitKind != 0 || run().WaitTicks != 0 || run().HoldTicks != 0) return;
            RunInterpreterStep(*state);
        }
    }
    RunState& run() { return state->run; }
    std::string Sjis(const std::string& utf8) { return platform.codec.FromUtf8(utf8).value_or(""); }
    std::string Utf8(std::string_view sjisText) { return platform.codec.ToUtf8(sjisText); }
    // Page row `r` as UTF-8 (its non-zero bytes in order).
    std::string row(int r) {
        std::string bytes;
        for (std::uint8_t b : state->page.text[std::size_t(r)])
            if (b != 0) bytes.push_back(char(b));
        return Utf8(bytes);
    }
    std::vector<std::string> Backlog() {
        std::vector<std::string> lines;
        for (int i = 0; i < state->backlog.closedCount; ++i) lines.push_back(Utf8(BacklogLine(*state, i)));
        return lines;
    }
    void SetString(int n, const std::string& utf8Text) {
        SetName(state->vars.strings[std::size_t(n)], Sjis(utf8Text));
    }
    std::string CurrentName() { return std::string(NameView(state->script.currentName)); }

    TestPlatform platform;
    std::unique_ptr<EngineState> state = platform.MakeState();
    std::map<std::string, std::vector<std::uint8_t>> members;
    int loadRequests = 0;
};

}  // namespace vellum::test
