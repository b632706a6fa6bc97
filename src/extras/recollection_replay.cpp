/*
 * Drives scene replay from the recollection screen through a playlist of up to kSlotEntries line
 * indices, ended by a 0 entry. PlaySingle and PlaySlot fill the playlist and start it, and
 * StartFromPosition skips entries whose script will not load. NextScene advances until a scene
 * starts or the list runs out, and then BackToScreen puts the story position, menu items and music
 * back. Preview loads a scene's script into the auxiliary buffer and shows its picture commands
 * one by one over a dimmed copy of the screen.
 */
#include "extras/recollection_replay.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/shift_jis.h"
#include "choices/data_script_lines.h"
#include "extras/recollection_screen.h"
#include "graphics/blend.h"
#include "graphics/long_effect.h"
#include "graphics/stage_layers.h"
#include "graphics/window_picture.h"
#include "script/interpreter.h"
#include "script/load_script.h"
#include "script/system_values.h"
#include "sound/sound_channels.h"
#include "text/text_flow.h"
#include "text/text_window.h"

namespace vellum {
namespace {

using enum MenuItemId;

constexpr std::string_view kScenePrefix = "k_";
constexpr int kScreenMusicTrack = 11;
constexpr int kStageWeight = 176;  // of 256; the screen shows through with the rest
constexpr int kPreviewStepMs = 100;
constexpr int kPictureSteps = 5, kCharacterSteps = 1;

ScenePlaylist& Playlist(RecollectionContext& context) {
    return context.recollection.playlist;
}

void EnableSaveAndLoad(RecollectionContext& context, bool enabled) {
    // Items N5, N8, N9 and N10 are turned off for a replay and on again by BackToScreen.
    for (MenuItemId id : {N5, N8, N9, N10}) ItemOf(context.menus, id).enabled = enabled;
}

// The text window goes at once, without its fade, with an empty page.
void HideWindowNow(RecollectionContext& context) {
    ClearPage(context);
    ResetTextWindow(context);
}

// Loads and starts the scene's "k_" script; false (nothing changed) when
// it cannot be loaded.
bool StartScene(RecollectionContext& context, int scene) {
    const RecollectionIndex& index = context.recollection.index;
    // Rejects index 0, out-of-range lines, and section or header lines, which have no script name.
    if (!index.IsScene(scene)) return false;
    const std::string name = std::string(kScenePrefix) + index.scripts[std::size_t(scene)];
    ScriptContext& script = context;
    // Loading comes first, so a scene that fails leaves run mode, menus and the text window as
    // they were.
    if (!LoadScript(script, name, ScriptTarget::Main)) {
        LogDebug("recollection: the scene script " + name + " cannot be loaded; passed over");
        return false;
    }
    TextContext& text = context;
    text.run.RunMode = kRunScript;
    // ReplayContext marks the running script as a recollection replay; BackToScreen sets it back
    // to 0.
    text.script.ReplayContext = kReplayRecollection;
    text.script.depth = 0;
    SetName(text.script.currentName, name);
    ResetTextFlow(script);
    HideWindowNow(context);
    text.vars.S(kStoryControlsValue) = 1;
    text.vars.S(kDatePanelValue) = 0;
    EnableSaveAndLoad(context, false);
    context.recollection.screen.hovered = kItemNone;
    return true;
}

// The first scene from the playlist's position on that loads; false when none does.
bool StartFromPosition(RecollectionContext& context) {
    ScenePlaylist& playlist = Playlist(context);
    // Stops at the first 0 entry or at the end of the array. A failed entry only advances
    // position, so on success position rests on the scene that started.
    for (; playlist.position < kSlotEntries && playlist.scenes[std::size_t(playlist.position)] != 0;
         ++playlist.position) {
        if (!StartScene(context, playlist.scenes[std::size_t(playlist.position)])) continue;
        const int next = playlist.position + 1;
        // The next-scene item shows only when a non-zero entry follows; the end-replay items
        // always show during a replay.
        ShowSceneMenuItems(context, next < kSlotEntries && playlist.scenes[std::size_t(next)] != 0, true);
        return true;
    }
    return false;
}

void StartPlaylist(RecollectionContext& context) {
    Playlist(context).position = 0;
    // An empty playlist starts nothing and logs nothing. If no entry loads, the log line is the
    // only trace and the screen stays up.
    if (Playlist(context).scenes[0] == 0) return;
    if (!StartFromPosition(context)) LogDebug("recollection: no scene of the list can be loaded");
}

enum class PreviewKind { Picture, Layer, Characters, Prepared };

struct PreviewStep {
    PreviewKind kind;
    std::string argument;
};

std::string_view BeforeComma(std::string_view text) {
    return text.substr(0, std::min(text.find(','), text.size()));
}

// The picture lines of a scene script: `gra`, `grb` and `spr` with their argument.
std::vector<PreviewStep> PreviewSteps(const ScriptBuffer& script) {
    std::vector<PreviewStep> steps;
    for (std::string_view line :
         DataScriptLines(std::span(script.aux.data(), std::size_t(script.auxLength)))) {
        // Needs at least 6 characters, a leading '@' or '*', and a space at position 4. For
        // example "@GRA X" splits into keyword "GRA" and argument "X"; the length check leaves the
        // argument at least one character, so argument[0] exists.
        if (line.size() < 6 || (line[0] != '@' && line[0] != '*') || line[4] != ' ') continue;
        const std::string_view keyword = line.substr(1, 3), argument = line.substr(5);
        if (EqualsIgnoreCase(keyword, "SPR")) {
            steps.push_back({PreviewKind::Characters, std::string(argument)});
        } else if (EqualsIgnoreCase(keyword, "GRB")) {
            steps.push_back({PreviewKind::Prepared, std::string(BeforeComma(argument))});
        } else if (EqualsIgnoreCase(keyword, "GRA")) {
            // Clearing bit 0x20 upper-cases an ASCII letter, so 'a' and 'A' both select the Layer
            // form.
            const char form = char(argument[0] & ~0x20);
            if (argument[0] == '#')
                steps.push_back({PreviewKind::Picture, std::string(BeforeComma(argument))});
            if (form == 'A') steps.push_back({PreviewKind::Layer, std::string(BeforeComma(argument))});
            if (form == 'B') steps.push_back({PreviewKind::Characters, std::string(argument)});
        }
    }
    return steps;
}

// Sets the layers one step asks for; the number of 100 ms waits after it is
// shown, 0 when it is not shown.
int ApplyPreviewStep(GraphicsContext& graphics, const PreviewStep& step) {
    // Picture and Layer steps wait 5 × 100 ms and Characters 1 × 100 ms. A Prepared step only sets
    // the background, which appears with the next step that is shown.
    switch (step.kind) {
        case PreviewKind::Picture:
            SetBackground(graphics, step.argument);
            return kPictureSteps;
        case PreviewKind::Layer:
            // Only a look: the picture is not marked seen.
            graphics.surfaces.backgroundChanged = true;
            LoadBackground(graphics, UpperCaseSjis(step.argument), graphics.surfaces.BackgroundLayer);
            return kPictureSteps;
        case PreviewKind::Characters:
            SetCharacters(graphics, step.argument);
            return kCharacterSteps;
        case PreviewKind::Prepared:
            SetBackground(graphics, step.argument);
            return 0;
    }
    return 0;
}

}  // namespace

void ShowSceneMenuItems(RecollectionContext& context, bool nextScene, bool endReplay) {
    ItemOf(context.menus, N1).visible = nextScene;
    for (MenuItemId id : {N2, N19}) ItemOf(context.menus, id).visible = endReplay;
}

void PlaySingle(RecollectionContext& context, int scene) {
    ScenePlaylist& playlist = Playlist(context);
    // Zeroing first leaves a 0 after the single scene, so the replay ends after it.
    playlist.scenes = {};
    playlist.scenes[0] = scene;
    StartPlaylist(context);
}

void PlaySlot(RecollectionContext& context) {
    ScenePlaylist& playlist = Playlist(context);
    const auto entries = SlotEntries(context.records, context.recollection.screen.slot);
    playlist.scenes = {};
    // An entry the list does not know (a file from elsewhere) ends the list.
    for (int k = 0; k < kSlotEntries && context.recollection.index.Holds(entries[std::size_t(k)]); ++k)
        playlist.scenes[std::size_t(k)] = entries[std::size_t(k)];
    // Zeroing before the copy leaves a 0 after the last copied entry. A copied header line is
    // passed over when the playlist starts, since StartScene accepts only scenes.
    StartPlaylist(context);
}

void NextScene(RecollectionContext& context) {
    // Stops any looping effect of the scene that just ended before the next one starts or the
    // screen returns.
    StopLoopingEffect(context);
    ScenePlaylist& playlist = Playlist(context);
    ++playlist.position;
    // A position past the array end goes straight to the screen, as does StartFromPosition finding
    // nothing that loads.
    if (playlist.position < kSlotEntries && StartFromPosition(context)) return;
    BackToScreen(context);
}

void BackToScreen(RecollectionContext& context) {
    TextContext& text = context;
    ScriptContext& script = context;
    text.script.ReplayContext = 0;
    ResetTextFlow(script);
    // Restores the story position that OpenRecollection saved in screen.story, after replay mode
    // and text flow are reset.
    RestoreStoryPosition(script, context.recollection.screen.story);
    text.vars.S(kOverlayActiveValue) = 0;
    text.stage.overlayName.clear();
    HideWindowNow(context);
    // Run mode goes back to the screen before the redraw, which also clears the hover.
    text.run.RunMode = kRunRecollection;
    RedrawRecollection(context);
    ShowSceneMenuItems(context, false, false);
    Music(context, kScreenMusicTrack);
    EnableSaveAndLoad(context, true);
    text.vars.S(kStoryControlsValue) = 0;
    // These three values are reset to 0 along with the story controls.
    for (int n : {kFullScreenBackgroundValue, kBacktoPositionValue, kEffectValue}) text.vars.S(n) = 0;
}

void Preview(RecollectionContext& context, std::string_view scriptName) {
    ScriptContext& script = context;
    // On a failed load nothing changes and previewRunning stays false. The auxiliary buffer is
    // overwritten, but the index read from it at start-up is held in its own strings and is
    // unaffected.
    if (!LoadScript(script, scriptName, ScriptTarget::Auxiliary)) return;
    const std::vector<PreviewStep> steps = PreviewSteps(context.text.script);
    GraphicsContext& graphics = context;
    Surfaces& s = graphics.surfaces;
    RecollectionScreen& screen = context.recollection.screen;
    // While this is set, RecHover and RecClick ignore the pointer.
    screen.previewRunning = true;
    {
        LongEffect effect(graphics);
        for (const PreviewStep& step : steps) {
            // The interrupt is tested before each step and between waits, so a click stops the
            // preview within about 100 ms.
            if (effect.Interrupted()) break;
            const int waits = ApplyPreviewStep(graphics, step);
            // A Prepared step draws nothing itself; its background shows with the next step that
            // waits.
            if (waits == 0) continue;
            ComposeStage(graphics);
            // The composed stage gets 176/256 of each pixel and the screen in BackBuffer the
            // remaining 80/256.
            BlendWeighted(s.Stage, s.BackBuffer, kStageWeight, s.WorkSurface);
            ShowOnWindow(graphics, s.WorkSurface);
            for (int k = 0; k < waits && !effect.Interrupted(); ++k) FramePacerWait(graphics, kPreviewStepMs);
        }
    }
    // The click that ended the preview is spent.
    if (graphics.run.EffectInterrupt == kInterruptClick) graphics.run.EffectInterrupt = kInterruptNone;
    screen.previewRunning = false;
    screen.hovered = kItemNone;
    // Putting BackBuffer back on the window removes the last preview frame, and clearing hovered
    // makes the next pointer move relight its item.
    ShowOnWindow(graphics, s.BackBuffer);
}

}  // namespace vellum
