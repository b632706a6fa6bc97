/*
 * Moves the running game's state between the engine and a SlotImage in both directions.
 * CaptureSlot only reads: it fills the image from the variable banks, a record of numbered run and
 * script values, the texts, the script, stage and sound names, the page history and a stage
 * thumbnail. ApplySlot writes banks, record and texts back, then puts the player's names from
 * settings into the first three strings, then restores the names. Record values these steps skip,
 * such as the resume position, are read later by CheckLoadable and ResumeScript.
 */
#include "save/slot_capture.h"

#include <algorithm>
#include <cstring>

#include "base/run_state.h"
#include "base/shift_jis.h"
#include "graphics/area_resample.h"
#include "graphics/stage_state.h"
#include "graphics/surfaces.h"
#include "resources/game_definition.h"
#include "save/save_context.h"
#include "script/script_buffer.h"
#include "script/system_values.h"
#include "script/variable_banks.h"
#include "settings/settings_store.h"
#include "sound/sound_state.h"
#include "text/text_window_state.h"

namespace vellum {
namespace {

using namespace slot_file;

// Copies as many bytes as both sides hold and zeroes the rest of the target: 5 source bytes into 8
// give 5 copied and 3 zero, and 10 into 8 keep the first 8. Both element types must be one byte.
template <typename To, typename From>
void CopyBytes(To& to, const From& from) {
    static_assert(sizeof(to[0]) == 1 && sizeof(from[0]) == 1);
    const std::size_t n = std::min(to.size(), from.size());
    std::memcpy(to.data(), from.data(), n);
    std::fill(to.begin() + std::ptrdiff_t(n), to.end(), 0);
}

std::int32_t Flag(bool on) {
    return on ? 1 : 0;
}

// Where a load must take the script up again.
std::int32_t ResumePosition(const RunState& run, const ScriptBuffer& script, const VariableBanks& vars) {
    const bool onMap = run.RunMode == kRunMapControl;
    if (onMap) return script.lineStart;
    if (run.InteractionKind == kInteractionNone) return script.readPosition;
    const std::int32_t marked = vars.S(kBacktoPositionValue);
    return marked != 0 ? marked : script.lineStart;
}

void CaptureBanks(const SaveContext& context, SlotImage& image) {
    const VariableBanks& vars = context.text.vars;
    CopyBytes(image.flagsF, vars.F.bytes());
    image.reserved = context.save.reserved;
    // The first image.valuesV.size() values and the system values from kSystemBase go to two
    // separate arrays of the image.
    std::copy_n(vars.values.begin(), image.valuesV.size(), image.valuesV.begin());
    std::copy_n(vars.values.begin() + kSystemBase, image.systemValues.size(), image.systemValues.begin());
    CopyBytes(image.readMarks, vars.readMarks.bytes());
    CopyBytes(image.flagsT, vars.T.bytes());
}

void CaptureRecord(const SaveContext& context, SlotImage& image) {
    const TextContext& text = context.text;
    const ScriptBuffer& script = text.script;
    const RunState& run = text.run;
    auto& r = image.record;
    r[kDepth] = script.depth;
    for (int i = 0; i < kCallDepthLimit; ++i)
        r[std::size_t(kReturnPositions + i)] = script.callStack[std::size_t(i)].returnPosition;
    r[kWindowShown] = Flag(text.textWindow.shown);
    r[kWaitTicks] = run.WaitTicks;
    r[kCharDelay] = run.CharDelay;
    r[kWaitKind] = run.WaitKind;
    // Map control is stored as script mode, so a loaded game never resumes in map control;
    // ResumePosition gives the line start for that case.
    r[kRunMode] = run.RunMode == kRunMapControl ? kRunScript : run.RunMode;
    r[kComposedWithGrb] = Flag(text.stage.hold);
    r[kReservedFlag] = Flag(context.save.reservedFlag);
    r[kCursorColumn] = text.page.column;
    r[kCursorRow] = text.page.row;
    r[kWideSpacing] = Flag(text.page.wideSpacing);
    r[kColourIndex] = text.page.colourIndex;
    r[kBacklogCount] = text.backlog.closedCount;
    r[kBacklogWritePosition] = text.backlog.writePosition;
    r[kScriptRunning] = Flag(run.ScriptRunning);
    r[kNeedLine] = Flag(script.needLine);
    r[kLineStart] = script.lineStart;
    r[kResumePosition] = ResumePosition(run, script, text.vars);
    r[kScriptSize] = script.length;
    r[kLinePosition] = script.lineIndex;
    // Stored as a flag, restored into S(kTextLayoutValue) by ApplyRecord.
    r[kTextLayout] = Flag(FullScreenTextLayout(text.vars));
    r[kPageCount] = text.backlog.pages.count;
    r[kPageDirty] = Flag(text.page.dirty);
}

void CaptureTexts(const SaveContext& context, SlotImage& image) {
    const TextContext& text = context.text;
    // Only as many lines as the image holds; the open line after them is not stored.
    std::copy_n(text.backlog.lines.begin(), image.backlog.size(), image.backlog.begin());
    CopyBytes(image.lineBuffer, text.script.line);
    for (std::size_t i = 0; i < image.strings.size(); ++i) CopyBytes(image.strings[i], text.vars.strings[i]);
    image.pageText = text.page.text;
    image.pageColour = text.page.colour;
}

void CaptureNames(const SaveContext& context, SlotImage& image) {
    const TextContext& text = context.text;
    const ScriptBuffer& script = text.script;
    for (std::size_t i = 0; i < script.callStack.size(); ++i)
        image.SetName(CallStackName(i), NameView(script.callStack[i].name));
    const SoundState& sound = text.graphicsContext.soundContext.sound;
    image.SetName(kRequestedScript, NameView(script.currentName));
    image.SetName(kRunningScript, NameView(script.loadedName));
    image.SetName(kBackground, text.stage.backgroundName);
    image.SetName(kCharacterLine, text.stage.layout.characterString);
    image.SetName(kOverlay, text.stage.overlayName);
    image.SetName(kChoiceRecordScript, NameView(script.recordingStartName));
    image.SetName(kLoopingEffect, sound.loopingEffectName);
    image.SetName(kLastVoice, sound.lastVoice);
    image.SetName(kSpeaker, NameView(script.speakerName));
}

void CapturePageHistory(const PageHistory& history, SlotImage& image) {
    for (std::size_t i = 0; i < history.records.size(); ++i) {
        const PageRecord& page = history.records[i];
        image.historyText[i] = page.text;
        image.historyOverlayLevel[i] = page.overlayLevel;
        // The first ten page values go to one array and the next ten to another; ApplyTexts puts
        // them back in the same order.
        std::copy_n(page.values.begin(), 10, image.historyValues80[i].begin());
        std::copy_n(page.values.begin() + 10, 10, image.historyValues90[i].begin());
        image.historyStage[i] = page.stage;
        image.historyVoices[i] = page.voices;
        image.historyLayout[i] = page.layout;
    }
}

// Copied row by row through row(y), so the image holds kThumbnailHeight rows of kThumbnailWidth
// times 3 bytes packed end to end.
void CaptureThumbnail(const SaveContext& context, SlotImage& image) {
    const Surface thumbnail = MakeThumbnail(context.text.surfaces.Stage.View());
    constexpr std::size_t kRowBytes = std::size_t(slot_file::kThumbnailWidth) * 3;
    for (int y = 0; y < slot_file::kThumbnailHeight; ++y)
        std::memcpy(image.thumbnail.data() + std::size_t(y) * kRowBytes, thumbnail.row(y), kRowBytes);
}

void ApplyBanks(SaveContext& context, const SlotImage& image) {
    VariableBanks& vars = context.text.vars;
    CopyBytes(vars.F.bytes(), image.flagsF);
    context.save.reserved = image.reserved;
    // The saved V values overwrite the bank from its start; values between them and kSystemBase
    // keep what the running game had.
    std::copy(image.valuesV.begin(), image.valuesV.end(), vars.values.begin());
    // System values past those a slot keeps start again from zero: nothing
    // of the game before the load survives in them.
    const auto systemValues = vars.values.begin() + kSystemBase;
    std::fill(systemValues, systemValues + kValueCount, 0);
    std::copy(image.systemValues.begin(), image.systemValues.end(), systemValues);
    CopyBytes(vars.readMarks.bytes(), image.readMarks);
    CopyBytes(vars.T.bytes(), image.flagsT);
}

// kBacklogCount and kBacklogWritePosition are applied by ApplyBacklog; kScriptSize,
// kScriptRunning, kNeedLine and kResumePosition are left to CheckLoadable and ResumeScript.
void ApplyRecord(SaveContext& context, const SlotImage& image) {
    TextContext& text = context.text;
    ScriptBuffer& script = text.script;
    RunState& run = text.run;
    const auto& r = image.record;
    script.depth = r[kDepth];
    for (int i = 0; i < kCallDepthLimit; ++i)
        script.callStack[std::size_t(i)].returnPosition = r[std::size_t(kReturnPositions + i)];
    text.textWindow.shown = r[kWindowShown] != 0;
    run.WaitTicks = r[kWaitTicks];
    run.CharDelay = r[kCharDelay];
    run.WaitKind = r[kWaitKind];
    run.RunMode = r[kRunMode];
    text.stage.hold = r[kComposedWithGrb] != 0;
    context.save.reservedFlag = r[kReservedFlag] != 0;
    text.page.column = r[kCursorColumn];
    text.page.row = r[kCursorRow];
    text.page.wideSpacing = r[kWideSpacing] != 0;
    text.page.colourIndex = r[kColourIndex];
    // The page's character count is not saved and starts from zero.
    text.page.characterCount = 0;
    text.page.dirty = r[kPageDirty] != 0;
    script.lineStart = r[kLineStart];
    script.lineIndex = r[kLinePosition];
    text.vars.S(kTextLayoutValue) = r[kTextLayout];
    text.backlog.pages.count = r[kPageCount];
}

// The backlog keeps 200 closed lines and the open line after them; a slot
// keeps 200 lines. With all 200 closed, the open line's text is not in the
// file, so it starts empty rather than at a write position into nothing.
void ApplyBacklog(BacklogState& backlog, const SlotImage& image) {
    std::copy(image.backlog.begin(), image.backlog.end(), backlog.lines.begin());
    backlog.lines[kBacklogLines].fill(0);
    backlog.closedCount = image.record[kBacklogCount];
    // When closedCount reaches kBacklogLines the open line's position is 0; with 57 closed lines
    // the saved write position is kept.
    backlog.writePosition = backlog.closedCount >= kBacklogLines ? 0 : image.record[kBacklogWritePosition];
}

void ApplyTexts(SaveContext& context, const SlotImage& image) {
    TextContext& text = context.text;
    ApplyBacklog(text.backlog, image);
    CopyBytes(text.script.line, image.lineBuffer);
    // All strings are restored, the first three included; ApplySlot then overwrites those with the
    // player's names.
    for (std::size_t i = 0; i < image.strings.size(); ++i) CopyBytes(text.vars.strings[i], image.strings[i]);
    text.page.text = image.pageText;
    text.page.colour = image.pageColour;
    PageHistory& history = text.backlog.pages;
    for (std::size_t i = 0; i < history.records.size(); ++i) {
        PageRecord& page = history.records[i];
        page.text = image.historyText[i];
        page.overlayLevel = image.historyOverlayLevel[i];
        std::copy_n(image.historyValues80[i].begin(), 10, page.values.begin());
        std::copy_n(image.historyValues90[i].begin(), 10, page.values.begin() + 10);
        page.stage = image.historyStage[i];
        page.voices = image.historyVoices[i];
        page.layout = image.historyLayout[i];
    }
}

void ApplyNames(SaveContext& context, const SlotImage& image) {
    TextContext& text = context.text;
    ScriptBuffer& script = text.script;
    for (std::size_t i = 0; i < script.callStack.size(); ++i)
        SetName(script.callStack[i].name, image.Name(CallStackName(i)));
    SetName(script.currentName, image.Name(kRequestedScript));
    SetName(script.loadedName, image.Name(kRunningScript));
    SetName(script.recordingStartName, image.Name(kChoiceRecordScript));
    SetName(script.speakerName, image.Name(kSpeaker));
    text.stage.backgroundName = std::string(image.Name(kBackground));
    text.stage.layout.characterString = std::string(image.Name(kCharacterLine));
    text.stage.overlayName = std::string(image.Name(kOverlay));
    SoundState& sound = text.graphicsContext.soundContext.sound;
    sound.loopingEffectName = std::string(image.Name(kLoopingEffect));
    sound.lastVoice = std::string(image.Name(kLastVoice));
}

}  // namespace

SlotImage CaptureSlot(SaveContext& context) {
    SlotImage image;
    CaptureBanks(context, image);
    CaptureRecord(context, image);
    CaptureTexts(context, image);
    CaptureNames(context, image);
    CapturePageHistory(context.text.backlog.pages, image);
    CaptureThumbnail(context, image);
    return image;
}

void ApplySlot(SaveContext& context, const SlotImage& image) {
    ApplyBanks(context, image);
    ApplyRecord(context, image);
    ApplyTexts(context, image);
    TextContext& text = context.text;
    // Runs after ApplyTexts so the settings' names replace the slot's copies; the names-changed
    // value then records whether those names differ from the game definition's.
    CopyPlayerNames(text.settings, text.vars);
    text.vars.S(kNamesChangedValue) = PlayerNamesDiffer(text.settings, text.definition) ? 1 : 0;
    ApplyNames(context, image);
}

// Each target is zeroed and gets at most its size minus one bytes, cut between characters, so the
// last byte stays 0 and no two-byte character is split: a 16-byte target keeps at most 15 bytes.
void CopyPlayerNames(const SettingsStore& settings, VariableBanks& vars) {
    const std::string* names[] = {&settings.PlayerName, &settings.PlayerName2, &settings.PlayerName3};
    for (std::size_t i = 0; i < 3; ++i) {
        auto& target = vars.strings[i];
        target.fill(0);
        const std::string_view kept = CutBetweenCharacters(*names[i], target.size() - 1);
        std::copy(kept.begin(), kept.end(), target.begin());
    }
}

}  // namespace vellum
