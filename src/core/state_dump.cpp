/*
 * Builds a JSON snapshot of the engine state for inspection after a run and writes it to a file.
 * BuildStateDump opens one object and fills it section by section in a fixed order: script, run
 * state, variables, text, stage, sound and menus, then the title. Game text is converted to UTF-8
 * through GameTextToUtf8 before it is written. WriteStateDump writes that text in one atomic file
 * write and returns the file system's result.
 */
#include "core/state_dump.h"

#include "base/game_text.h"
#include "base/json_writer.h"
#include "core/engine_state.h"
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

// Calls valueAt for 0 to count-1 and widens each result to int64; a count of 0 writes an empty
// array.
void WriteIntArray(JsonWriter& json, std::string_view name, int count, auto valueAt) {
    json.key(name);
    json.BeginArray();
    for (int i = 0; i < count; ++i) json.value(std::int64_t(valueAt(i)));
    json.EndArray();
}

void WriteStringArray(JsonWriter& json, std::string_view name, int count, auto valueAt) {
    json.key(name);
    json.BeginArray();
    for (int i = 0; i < count; ++i) json.value(valueAt(i));
    json.EndArray();
}

void DumpRunState(JsonWriter& json, const RunState& run) {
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

void DumpScript(JsonWriter& json, EngineState& state) {
    const ScriptBuffer& script = state.script;
    json.field("script", GameTextToUtf8(state.platform, NameView(script.currentName)));
    json.field("loaded_script", GameTextToUtf8(state.platform, NameView(script.loadedName)));
    json.field("position", std::int64_t(script.readPosition));
    json.field("depth", std::int64_t(script.depth));
}

// V and S are each written as 1000 entries, and G as 10 entries starting at kGlobalBase.
void DumpVariables(JsonWriter& json, EngineState& state) {
    const VariableBanks& vars = state.vars;
    // Through the script's own reads, so S026 shows AutoSpeed.
    WriteIntArray(json, "V", kDumpValueCount, [&](int n) { return ReadValueElement(state, n); });
    WriteIntArray(json, "S", kDumpValueCount, [&](int n) { return ReadSystemValue(state, n); });
    WriteIntArray(json, "G", kDumpGlobalCount,
                  [&](int n) { return ReadValueElement(state, kGlobalBase + n); });
    // Each bit bank is written as the list that SetBits returns, so a bank giving {3, 7} becomes
    // [3, 7], and an empty bank becomes [].
    auto writeBits = [&](std::string_view name, const std::vector<int>& numbers) {
        WriteIntArray(json, name, int(numbers.size()), [&](int i) { return numbers[std::size_t(i)]; });
    };
    writeBits("F", vars.F.SetBits());
    writeBits("E", vars.E.SetBits());
    writeBits("T", vars.T.SetBits());
    writeBits("cg", vars.cg.SetBits());
    writeBits("recollection", vars.recollection.SetBits());
    writeBits("read_marks", vars.readMarks.SetBits());
    // Only the first 10 string slots are written.
    WriteStringArray(json, "strings", kDumpStringCount, [&](int n) {
        return GameTextToUtf8(state.platform, NameView(vars.strings[std::size_t(n)]));
    });
}

// A page row's non-zero bytes in order.
std::string PageRowBytes(const TextPage& page, int row) {
    std::string bytes;
    // Zero bytes are dropped wherever they appear in the row, so the bytes 'A', 0, 'B', 0 give
    // "AB".
    for (std::uint8_t b : page.text[std::size_t(row)])
        if (b != 0) bytes.push_back(char(b));
    return bytes;
}

void DumpText(JsonWriter& json, EngineState& state) {
    WriteStringArray(json, "text_page", kDumpPageRows,
                     [&](int row) { return GameTextToUtf8(state.platform, PageRowBytes(state.page, row)); });
    // Only the backlog's closed lines are written, closedCount of them.
    WriteStringArray(json, "backlog", state.backlog.closedCount,
                     [&](int i) { return GameTextToUtf8(state.platform, BacklogLine(state, i)); });
    json.field("window_shown", TextWindowShown(state));
}

void DumpStage(JsonWriter& json, EngineState& state) {
    json.field("background", GameTextToUtf8(state.platform, state.stage.backgroundName));
    json.field("characters", GameTextToUtf8(state.platform, state.stage.layout.characterString));
    json.field("overlay", GameTextToUtf8(state.platform, state.stage.overlayName));
}

void DumpSound(JsonWriter& json, EngineState& state) {
    json.field("music_track", std::int64_t(state.sound.currentTrack));
    json.field("last_voice", GameTextToUtf8(state.platform, state.sound.lastVoice));
    json.field("looping_effect", GameTextToUtf8(state.platform, state.sound.loopingEffectName));
}

void DumpMenus(JsonWriter& json, EngineState& state) {
    json.field("menu_lock", state.run.MenuLock);
    json.key("screens");
    json.BeginArray();
    for (const std::string& name : state.screenStack.OpenScreenNames()) json.value(name);
    json.EndArray();
    json.field("movie", std::int64_t(state.movie.tag));
    // The open prompt's question; message boxes wait for their answer
    // before anything else runs, so none is open when a dump is written.
    if (DialogOpen(state.dialogs)) {
        json.field("dialog", OpenDialogCaption(state.dialogs));
    } else {
        const std::string prompt = state.run.DialogState != 0 ? state.prompt.message : "";
        json.field("dialog", GameTextToUtf8(state.platform, prompt));
    }
    json.key("menus");
    json.BeginArray();
    for (const MenuItem& item : state.menus.items) {
        // Items that only open a submenu are left out.
        if (item.opensSubmenu) continue;
        json.BeginObject();
        json.field("caption", item.caption);
        json.field("menu", MenuPlaceName(item.place));
        // An item counts as enabled only when it and its direct parent are both enabled.
        json.field("enabled", item.enabled && ItemOf(state.menus, item.parent).enabled);
        json.field("visible", ItemVisible(state.menus, item));
        json.EndObject();
    }
    json.EndArray();
    json.field("popup_open", state.menus.popupOpen);
    json.field("backlog_open", state.run.BacklogOpen);
    json.field("config_open", state.run.ConfigOpen);
    json.field("panic_shown", state.backlog.panic.shown);
    json.field("pointer_shape", std::int64_t(state.choices.clickMap.pointerShape));
}

}  // namespace

std::string BuildStateDump(EngineState& state) {
    JsonWriter json;
    json.BeginObject();
    DumpScript(json, state);
    DumpRunState(json, state.run);
    DumpVariables(json, state);
    DumpText(json, state);
    DumpStage(json, state);
    DumpSound(json, state);
    DumpMenus(json, state);
    json.field("title", GameTextToUtf8(state.platform, state.definition.TITLE));
    json.EndObject();
    // The trailing newline ends the file's last line.
    return json.str() + "\n";
}

bool WriteStateDump(EngineState& state, const std::string& path) {
    const std::string text = BuildStateDump(state);
    // The string's bytes are passed as a byte span without a copy.
    return state.platform.files->WriteFileAtomic(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace vellum
