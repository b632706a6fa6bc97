#include "save/save_game.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/engine_host.h"
#include "base/log.h"
#include "base/run_state.h"
#include "graphics/presentation.h"
#include "graphics/stage_layers.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "save/player_files.h"
#include "save/save_banner.h"
#include "save/save_context.h"
#include "save/slot_capture.h"
#include "save/slot_paths.h"
#include "script/load_script.h"
#include "script/system_values.h"
#include "settings/settings_store.h"
#include "sound/sound_channels.h"
#include "sound/sound_state.h"
#include "text/text_window.h"

namespace vellum {
namespace {

using namespace slot_file;

// The transition that shows the stage of a loaded game.
constexpr int kLoadedStageTransition = 10;
// V200 ... V202 of a loaded game become G6 ... G8.
constexpr int kCarriedValueFirst = 200;
constexpr int kCarriedGlobalFirst = 6;

void TellPlayer(SaveContext& context, std::string_view message) {
    AskWhileMusicPlays(context, *context.text.platform.messageBox, std::string(message), "",
                       MessageButtons::Ok);
}

// The slot file's path, nothing without a saves folder (an empty folder must
// never mean "/").
std::optional<std::string> PathOf(SaveContext& context, int slot) {
    const std::string folder = context.text.host.SaveDirectory();
    if (folder.empty()) return std::nullopt;
    return SlotFilePath(*context.text.platform.files, folder, slot);
}

std::vector<std::uint8_t> BuildSlotFile(SaveContext& context, const SaveRequest& request) {
    SlotImage image = CaptureSlot(context);
    const VariableBanks& vars = context.text.vars;
    const std::string_view title = NameView(vars.strings[9]);
    image.header = MakeSlotHeader(context.text.platform.clock->LocalTime(), title,
                                  context.text.run.RunMode == kRunMapControl, request.comment);
    return EncodeSlot(image);
}

// Why the slot file on disk cannot be taken as it is, if it cannot.
std::string_view SlotProblem(const PlayerFileOnDisk& file) {
    if (!file.present) return {};
    if (!file.bytes) return kFileUnreadable;
    if (file.bytes->size() != kFileBytes) return kFileOfAnotherSize;
    std::string error;
    return DecodeSlot(*file.bytes, error) ? std::string_view() : kFileDamaged;
}

// A slot file the engine could not load is kept beside the new one.
bool WriteSlotFile(SaveContext& context, const std::string& path, std::span<const std::uint8_t> bytes) {
    FileSystem& files = *context.text.platform.files;
    const PlayerFileOnDisk onDisk = ReadPlayerFile(files, path);
    if (ReplacePlayerFile(files, *context.text.platform.clock, onDisk, bytes, SlotProblem(onDisk)))
        return true;
    LogWarn("cannot write the save slot " + path);
    return false;
}

void RememberSlot(SaveContext& context, int slot) {
    SettingsStore& settings = context.text.settings;
    settings.LastSaveSlot = slot;
    if (!WriteSettings(settings, *context.text.platform.settingsBackend, {"LastSaveSlot"}))
        LogWarn("cannot store the setting LastSaveSlot");
}

// A loadable slot, with the script it resumes in.
struct LoadableSlot {
    SlotImage image;
    std::vector<std::uint8_t> script;
};

// Checks everything a load needs; the reason in `error` otherwise.
std::optional<LoadableSlot> CheckLoadable(SaveContext& context, std::span<const std::uint8_t> file,
                                          std::string& error) {
    auto image = DecodeSlot(file, error);
    if (!image) return std::nullopt;
    const std::string_view name = image->Name(kRunningScript);
    auto script = FetchMainScript(context, name);
    if (!script) {
        error = "the game has no script \"" + std::string(name) + "\"";
        return std::nullopt;
    }
    const auto size = std::int32_t(script->size());
    if (image->record[kLineStart] > size || image->record[kResumePosition] > size) {
        error = "the script \"" + std::string(name) + "\" is shorter than the saved position";
        return std::nullopt;
    }
    if (size != image->record[kScriptSize])
        LogDebug("the script \"" + std::string(name) + "\" has changed since the save");
    return LoadableSlot{std::move(*image), std::move(*script)};
}

bool RefuseLoad(SaveContext& context, const std::string& origin, const std::string& error) {
    LogWarn("cannot load " + origin + ": " + error);
    TellPlayer(context, kLoadRefusedMessage);
    return false;
}

// What goes before a load: every sound, the window, the play modes, a
// waiting choice and the interpreter stop; the read marks reach the disk.
void StopTheRunningGame(SaveContext& context) {
    TextContext& text = context.text;
    RunState& run = text.run;
    StopAllChannels(context);
    text.textWindow.shown = false;
    run.SkipMode = 0;
    run.AutoSpeed = 0;
    text.vars.S(kAutoSourceValue) = 0;
    StopLoopingEffect(context);
    run.InteractionKind = kInteractionNone;
    run.Busy = true;
    run.ScriptRunning = false;
    WriteSystemData(context);
}

// The run state a loaded game starts from, beside what the file restored.
void ClearPlayModes(RunState& run) {
    run.AutoSpeed = 0;
    run.SkipMode = 0;
    run.AutoTicks = 0;
    run.HoldTicks = 0;
    run.WaitForVoice = false;
    run.InteractionKind = kInteractionNone;
    run.EffectInterrupt = kInterruptNone;
    run.ClickDebounce = 0;
}

// No track is current since the channels were emptied, so the saved one
// starts again from its beginning even when it was playing before the load.
void RestartSavedMusic(SaveContext& context, std::int32_t track) {
    if (track != 0) Music(context, track);
}

void ResumeScript(SaveContext& context, const LoadableSlot& slot) {
    ScriptContext& script = context;
    const std::string name(slot.image.Name(kRunningScript));
    InstallMainScript(script, name, slot.script);
    script.script.needLine = slot.image.record[kNeedLine] != 0;
    script.run.ScriptRunning = slot.image.record[kScriptRunning] != 0;
    script.script.readPosition = slot.image.record[kResumePosition];
}

void RestartLoopingEffect(SaveContext& context) {
    SoundContext& sound = context;
    const std::string name = sound.sound.loopingEffectName;
    if (!name.empty() && EffectCategoryEnabled(sound.settings, name)) PlayByName(sound, name);
}

// Everything after the file's data is in place: window, system data, music,
// stage, script, skip permission, looping effect.
void ResumeLoadedGame(SaveContext& context, const LoadableSlot& slot) {
    TextContext& text = context.text;
    VariableBanks& vars = text.vars;
    InvalidateComposedWindow(text);
    WriteSystemData(context);
    RestartSavedMusic(context, slot.image.systemValues[kCurrentTrackValue]);
    RestoreStage(text);
    ShowStage(text, kLoadedStageTransition);
    ResumeScript(context, slot);
    text.script.TextAlreadyRead = vars.readMarks.get(vars.S(kLoadedTextMarkValue));
    if (!text.script.TextAlreadyRead) text.run.SkipMode = 0;
    RestartLoopingEffect(context);
    for (int i = 0; i < 3; ++i) vars.G(kCarriedGlobalFirst + i) = vars.V(kCarriedValueFirst + i);
}

}  // namespace

bool SaveGame(SaveContext& context, int slot, const SaveRequest& request) {
    const auto path = PathOf(context, slot);
    if (!path) {
        TellPlayer(context, kSaveFailedMessage);
        return false;
    }
    RunState& run = context.text.run;
    const bool wasBusy = run.Busy;
    run.Busy = true;
    if (!request.quiet && slot <= kLastSlotWithSounds) PlaySystemSound(context, "SSE05");
    const std::vector<std::uint8_t> file = BuildSlotFile(context, request);
    if (!WriteSlotFile(context, *path, file)) {
        run.Busy = wasBusy;
        TellPlayer(context, kSaveFailedMessage);
        return false;
    }
    WriteSystemData(context);
    if (!request.quiet) ShowBanner(context, kSavedBannerText, kSavedBannerHoldMs);
    run.Busy = wasBusy;
    if (slot <= kLastRememberedSlot) RememberSlot(context, slot);
    return true;
}

bool LoadGame(SaveContext& context, int slot, bool quiet) {
    const auto path = PathOf(context, slot);
    if (!path || !context.text.platform.files->FileSize(*path)) return false;
    const auto file = context.text.platform.files->ReadFile(*path);
    if (!file) return RefuseLoad(context, *path, "it cannot be read");
    return LoadGameFromBytes(context, *file, *path, slot, quiet);
}

bool LoadGameFromBytes(SaveContext& context, std::span<const std::uint8_t> file, const std::string& origin,
                       int slot, bool quiet) {
    std::string error;
    const auto loadable = CheckLoadable(context, file, error);
    if (!loadable) return RefuseLoad(context, origin, error);
    StopTheRunningGame(context);
    Music(context, 0);
    if (slot <= kLastSlotWithSounds) PlaySystemSound(context, "SSE06");
    if (!quiet) ShowBanner(context, kLoadingBannerText, kLoadingBannerHoldMs);
    ApplySlot(context, loadable->image);
    // The slot holds the S060 of its moment; skip mode is off after a load.
    context.text.vars.S(kSkipSourceValue) = 0;
    // A loaded game is the player's own, whatever scene was replayed before.
    context.text.script.ReplayContext = 0;
    ClearPlayModes(context.text.run);
    ResumeLoadedGame(context, *loadable);
    context.text.run.Busy = false;
    return true;
}

// A replayed scene is not the player's game: a quick save would keep the
// replay and a quick load would carry its flag into the loaded game.
bool QuickSave(SaveContext& context) {
    if (context.text.script.ReplayContext != 0) return false;
    return SaveGame(context, kQuickSaveSlot, {.quiet = false, .comment = kQuickSaveComment});
}

bool QuickLoad(SaveContext& context) {
    if (context.text.script.ReplayContext != 0) return false;
    return LoadGame(context, kQuickSaveSlot, false);
}

bool WriteSlotComment(SaveContext& context, int slot, std::string_view comment) {
    const auto path = PathOf(context, slot);
    if (!path) return false;
    auto file = context.text.platform.files->ReadFile(*path);
    if (!file || file->size() < kFileBytes) return false;
    PutSlotComment(std::span(*file).first(kHeaderBytes), comment);
    return WriteSlotFile(context, *path, *file);
}

bool DeleteSlot(SaveContext& context, int slot) {
    const auto path = PathOf(context, slot);
    return path && context.text.platform.files->RemoveFile(*path);
}

std::optional<SlotHeaderColumns> ReadSlotColumns(SaveContext& context, int slot) {
    const auto path = PathOf(context, slot);
    if (!path) return std::nullopt;
    const auto header = context.text.platform.files->ReadRange(*path, 0, kHeaderBytes);
    if (!header) return std::nullopt;
    return ReadSlotHeader(*header);
}

}  // namespace vellum
