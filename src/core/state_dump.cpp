#include "core/state_dump.h"

#include "core/engine_state.h"
#include "base/game_text.h"
#include "base/json_writer.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"
#include "script/system_values.h"
#include "text/backlog_lines.h"
#include "text/text_window.h"

namespace vellum {
namespace {

constexpr int kDumpValueCount = 1000;
constexpr int kDumpGlobalCount = 10;
constexpr int kDumpStringCount = 10;
constexpr int kDumpPageRows = 20;

void writeIntArray(JsonWriter& json, std::string_view name, int count, auto valueAt) {
    json.key(name);
    json.beginArray();
    for (int i = 0; i < count; ++i) json.value(std::int64_t(valueAt(i)));
    json.endArray();
}

void writeStringArray(JsonWriter& json, std::string_view name, int count, auto valueAt) {
    json.key(name);
    json.beginArray();
    for (int i = 0; i < count; ++i) json.value(valueAt(i));
    json.endArray();
}

void dumpRunState(JsonWriter& json, const RunState& run) {
    json.field("run_mode", std::int64_t(run.RunMode));
    json.field("wait_kind", std::int64_t(run.WaitKind));
    json.field("interaction_kind", std::int64_t(run.InteractionKind));
    json.field("skip_mode", std::int64_t(run.SkipMode));
    json.field("auto_speed", std::int64_t(run.AutoSpeed));
    json.field("dialog_state", std::int64_t(run.DialogState));
    json.field("wait_ticks", std::int64_t(run.WaitTicks));
    json.field("hold_ticks", std::int64_t(run.HoldTicks));
    json.field("script_running", run.ScriptRunning);
    json.field("busy", run.Busy);
    json.field("idle_ticks", std::int64_t(run.IdleTicks));
    json.field("timer_ticks", std::int64_t(run.TimerTicks));
}

void dumpScript(JsonWriter& json, EngineState& state) {
    const ScriptBuffer& script = state.script;
    json.field("script", GameTextToUtf8(state.platform, nameView(script.currentName)));
    json.field("loaded_script", GameTextToUtf8(state.platform, nameView(script.loadedName)));
    json.field("position", std::int64_t(script.readPosition));
    json.field("depth", std::int64_t(script.depth));
}

void dumpVariables(JsonWriter& json, EngineState& state) {
    const VariableBanks& vars = state.vars;
    // Through the script's own reads, so S026 shows AutoSpeed.
    writeIntArray(json, "V", kDumpValueCount, [&](int n) { return ReadValueElement(state, n); });
    writeIntArray(json, "S", kDumpValueCount, [&](int n) { return ReadSystemValue(state, n); });
    writeIntArray(json, "G", kDumpGlobalCount,
                  [&](int n) { return ReadValueElement(state, kGlobalBase + n); });
    auto writeBits = [&](std::string_view name, const std::vector<int>& numbers) {
        writeIntArray(json, name, int(numbers.size()), [&](int i) { return numbers[std::size_t(i)]; });
    };
    writeBits("F", vars.F.setBits());
    writeBits("E", vars.E.setBits());
    writeBits("T", vars.T.setBits());
    writeBits("cg", vars.cg.setBits());
    writeBits("recollection", vars.recollection.setBits());
    writeBits("read_marks", vars.readMarks.setBits());
    writeStringArray(json, "strings", kDumpStringCount, [&](int n) {
        return GameTextToUtf8(state.platform, nameView(vars.strings[std::size_t(n)]));
    });
}

// A page row's non-zero bytes in order.
std::string pageRowBytes(const TextPage& page, int row) {
    std::string bytes;
    for (std::uint8_t b : page.text[std::size_t(row)])
        if (b != 0) bytes.push_back(char(b));
    return bytes;
}

void dumpText(JsonWriter& json, EngineState& state) {
    writeStringArray(json, "text_page", kDumpPageRows,
                     [&](int row) { return GameTextToUtf8(state.platform, pageRowBytes(state.page, row)); });
    writeStringArray(json, "backlog", state.backlog.closedCount,
                     [&](int i) { return GameTextToUtf8(state.platform, BacklogLine(state, i)); });
    json.field("window_shown", TextWindowShown(state));
}

void dumpStage(JsonWriter& json, EngineState& state) {
    json.field("background", GameTextToUtf8(state.platform, state.stage.backgroundName));
    json.field("characters", GameTextToUtf8(state.platform, state.stage.layout.characterString));
    json.field("overlay", GameTextToUtf8(state.platform, state.stage.overlayName));
}

void dumpSound(JsonWriter& json, EngineState& state) {
    json.field("music_track", std::int64_t(state.sound.currentTrack));
    json.field("last_voice", GameTextToUtf8(state.platform, state.sound.lastVoice));
    json.field("looping_effect", GameTextToUtf8(state.platform, state.sound.loopingEffectName));
}

}  // namespace

std::string BuildStateDump(EngineState& state) {
    JsonWriter json;
    json.beginObject();
    dumpScript(json, state);
    dumpRunState(json, state.run);
    dumpVariables(json, state);
    dumpText(json, state);
    dumpStage(json, state);
    dumpSound(json, state);
    json.field("title", GameTextToUtf8(state.platform, state.definition.TITLE));
    json.endObject();
    return json.str() + "\n";
}

bool WriteStateDump(EngineState& state, const std::string& path) {
    const std::string text = BuildStateDump(state);
    return state.platform.files->writeFileAtomic(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace vellum
