/*
 * Covers the stage with the game's panic picture and mutes the sound until it is taken away.
 * ShowPanicScreen keeps a copy of BackBuffer in the panic state, draws the picture, and sets shown
 * and Busy. LeavePanicScreen unmutes, puts the kept picture back and resets the state. The shown
 * flag guards both calls, so each runs only once per showing.
 */
#include "text/panic_screen.h"

#include "base/out_of_memory.h"
#include "base/shift_jis.h"
#include "graphics/bmp_reader.h"
#include "graphics/window_picture.h"
#include "platform/file_system.h"
#include "platform/platform_services.h"
#include "resources/game_files.h"
#include "sound/sound_context.h"
#include "sound/sound_playback.h"
#include "sound/voice_control.h"
#include "text/text_context.h"

namespace vellum {
namespace {

constexpr const char* kPanicPicture = "panic.bmp";

// The path is found through GameFilePath; an empty path means no such file. Decoding runs under
// NothingWhenMemoryRunsOut, so a failure just means the picture is not read.
bool ReadPanicPicture(FileSystem& files, const std::string& folder, Surface& target) {
    const std::string path = GameFilePath(files, folder, kPanicPicture);
    if (path.empty()) return false;
    const auto bytes = files.ReadFile(path);
    return bytes && NothingWhenMemoryRunsOut("the panic picture", [&] { return DecodeBmp(*bytes, target); });
}

}  // namespace

bool ShowPanicScreen(TextContext& context, const std::string& gameFolder) {
    PanicState& panic = context.backlog.panic;
    // A second call while shown returns false, so the first kept back buffer is not overwritten.
    if (panic.shown) return false;
    Surface picture;
    if (!ReadPanicPicture(*context.platform.files, gameFolder, picture)) return false;
    SoundContext& sound = context;
    SetSoundMuted(sound.sound, true);
    StopVoice(sound);
    // The kept copy is taken before the resize, so leaving restores the exact earlier picture.
    panic.kept = context.surfaces.BackBuffer;
    // Whatever its size, the picture covers the stage: what it lacks stays black.
    Surface& back = context.surfaces.BackBuffer;
    back.resize(kStageWidth, kStageHeight);
    CopyWhole(picture, back);
    ShowOnWindow(context, back);
    panic.shown = true;
    context.run.Busy = true;
    context.host.ScreensChanged();
    return true;
}

void LeavePanicScreen(TextContext& context) {
    PanicState& panic = context.backlog.panic;
    if (!panic.shown) return;
    SoundContext& sound = context;
    SetSoundMuted(sound.sound, false);
    context.surfaces.BackBuffer = panic.kept;
    ShowOnWindow(context, context.surfaces.BackBuffer);
    // Resetting the state clears shown and drops the kept copy.
    panic = PanicState();
    context.run.Busy = false;
    context.host.ScreensChanged();
}

bool PanicScreenShown(const TextContext& context) {
    return context.backlog.panic.shown;
}

bool PanicScreen::ButtonDown(bool) {
    LeavePanicScreen(context_);
    return true;
}

}  // namespace vellum
