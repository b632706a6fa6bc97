// The engine the fuzz targets run on: a headless platform whose player ends
// every effect at once, and for the interpreter-driven targets an engine
// built once, with full-window pictures of no size, put back as fresh before
// each input.
//
// One engine for the whole run: building one allocates every full-window
// surface and registers the commands, far more than an input costs. Before
// each input the portions a script reads and writes as its own (the script
// buffer, variables, run state, random sequence, text page, backlog and the
// window's shown flag) are put back as a fresh engine has them; the pictures
// are left as they are. Pictures are not what these targets read, so the
// whole-window drawing is kept out of their way (see below); at a few
// kilobytes an input then runs in well under a millisecond.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/shift_jis.h"
#include "commands/register_commands.h"
#include "commands/text_commands.h"
#include "core/engine_state.h"
#include "platform/file_system.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/input_script.h"
#include "platform/headless/memory_settings_backend.h"
#include "platform/headless/virtual_clock.h"
#include "platform/posix/iconv_text_codec.h"
#include "platform/posix/xdg_open_shell.h"
#include "script/interpreter.h"
#include "script/load_script.h"

namespace fuzz_rig {

using namespace std::string_view_literals;

// Enough steps for a few kilobytes of script to run to their end (a text
// line takes one); a script that loops for ever stops after them.
constexpr int kSteps = 500;
// A script looping through lines without a wait (control lines, or text in
// skip mode) fills every step up to its line budget: the engine's budget of
// 100,000 lines a step made such an input run for minutes.
constexpr int kLinesPerStep = 20;

// The script every `call` and `chain` finds (any name, upper-cased, that
// starts with SUB): a few lines that type, jump and return, stored negated as
// in the archives. Other names are missing, as in a game without them.
inline std::vector<std::uint8_t> SubScript() {
    constexpr std::string_view kLines = "!V001=V001+1\0*top\0sub\0@if (V001<3) top\0@end\0"sv;
    std::vector<std::uint8_t> bytes(kLines.begin(), kLines.end());
    vellum::NegateBytes(bytes);
    return bytes;
}

// The player, as far as effects go: a click whenever an effect (a
// transition, the text window's fade) is running, so that each ends after
// its first frame. Whole-window pixel work per frame would otherwise take
// most of the time, and pictures are not what this target reads.
class EffectClicker final : public vellum::EventSource {
  public:
    void Watch(const vellum::RunState& run) { run_ = &run; }
    bool Poll(vellum::InputEvent& event) override {
        if (!run_ || !run_->EffectPumping || run_->EffectInterrupt != vellum::kInterruptNone) return false;
        event = vellum::InputEvent{};
        event.type = vellum::InputEvent::Type::MouseDown;
        event.button = vellum::MouseButton::Left;
        event.x = 400;
        event.y = 300;
        return true;
    }
    void MousePosition(int& x, int& y) override {
        x = 400;
        y = 300;
    }
    void DiscardPendingKeys() override {}
    void WarpPointer(int, int) override {}
    bool WaitForEvent(std::uint64_t) override { return false; }

  private:
    const vellum::RunState* run_ = nullptr;
};

// The window as far as this target goes: frames are not looked at, so
// presenting one copies nothing.
class DiscardingDisplay final : public vellum::HeadlessDisplay {
  public:
    void Present(const vellum::PixelView&) override {}
    void PresentRect(const vellum::PixelView&, int, int, int, int) override {}
};

// A file system with nothing in it that takes nothing: saves and pictures
// fail cleanly, and no input leaves a file behind for the next one to find.
class NoFileSystem final : public vellum::FileSystem {
  public:
    std::optional<std::vector<std::uint8_t>> ReadFile(const std::string&) override { return std::nullopt; }
    std::optional<std::vector<std::uint8_t>> ReadStream(const std::string&) override { return std::nullopt; }
    std::optional<std::vector<std::uint8_t>> ReadRange(const std::string&, std::uint64_t,
                                                       std::size_t) override {
        return std::nullopt;
    }
    std::optional<std::uint64_t> FileSize(const std::string&) override { return std::nullopt; }
    bool IsDirectory(const std::string&) override { return false; }
    std::vector<std::string> ListDirectory(const std::string&) override { return {}; }
    bool MakeDirectories(const std::string&) override { return false; }
    bool WriteFileAtomic(const std::string&, std::span<const std::uint8_t>) override { return false; }
    bool RemoveFile(const std::string&) override { return false; }
    bool RenameFile(const std::string&, const std::string&) override { return false; }
    bool IsWritableDirectory(const std::string&) override { return false; }
};

struct FuzzPlatform {
    FuzzPlatform() { settings.refuseWrites = true; }  // as the files: nothing carries over between inputs

    vellum::VirtualClock clock;
    EffectClicker events;
    vellum::ScriptedMessageBox messageBox{clock, {}};
    DiscardingDisplay display;
    NoFileSystem files;
    vellum::IconvTextCodec codec;
    vellum::MemorySettingsBackend settings;
    vellum::RecordingShell shell;

    vellum::PlatformServices Services() {
        return vellum::PlatformServices{
            .clock = clock,
            .events = events,
            .display = display,
            .messageBox = messageBox,
            .files = files,
            .textCodec = codec,
            .settingsBackend = settings,
            .shell = shell,
        };
    }
};

// Opening, closing and switching the text window redraw and fade the whole
// window picture: milliseconds each under the sanitizers, where the rest of
// an input takes a fraction of one. Here `win_open` and `win_close` set the
// window shown or hidden without drawing (what `tw_set` does), and `mode`
// runs as in skip mode, where its transition is a cut.
inline void StandInForWindowPictures(vellum::EngineState& state) {
    using vellum::CommandId;
    using vellum::CommandInvocation;
    using vellum::CommandResult;
    vellum::CommandRegistry& r = state.commands;
    r.Register(CommandId::WinOpen, [&state](const CommandInvocation&) {
        vellum::CommandTwSet(state, 1);
        return CommandResult::Continue;
    });
    r.Register(CommandId::WinClose, [&state](const CommandInvocation&) {
        vellum::CommandTwSet(state, 0);
        return CommandResult::Continue;
    });
    r.Register(CommandId::Mode, [&state](const CommandInvocation& c) {
        const int skipMode = state.run.SkipMode;
        state.run.SkipMode = 1;
        vellum::CommandMode(state, vellum::DecimalValue(c.argument));
        state.run.SkipMode = skipMode;
        return CommandResult::EndStep;
    });
}

// Every full-window picture at no size: typing a character, composing the
// text window and dimming the stage then clip to nothing, so a text-heavy
// input costs what its text flow costs, not what its pixels do.
inline void DropFullWindowPictures(vellum::EngineState& state) {
    state.surfaces = vellum::Surfaces{{}, {}, {}, {}, {}, {}};
    state.stage.windowPicture = vellum::Surface{};
    state.textWindow.stageWithWindow = vellum::Surface{};
}

class FuzzEngine {
  public:
    FuzzEngine() : state_(std::make_unique<vellum::EngineState>(platform_.Services())) {
        // The stage commands (pictures, transitions) have a target of their own.
        vellum::RegisterScriptCommands(*state_);
        vellum::RegisterSoundCommands(*state_);
        vellum::RegisterTextCommands(*state_);
        vellum::RegisterWindowCommands(*state_);
        StandInForWindowPictures(*state_);
        DropFullWindowPictures(*state_);
        platform_.events.Watch(state_->run);
        // A typical text layout: without one every character wraps to a new line.
        state_->definition.MOJI_MAX_X = 52;
        state_->definition.MOJI_MAX2_X = 60;
        state_->definition.MOJI_MAX_Y = 4;
        state_->definition.MOJI_MAX2_Y = 18;
        pristineScript_.main = {};
        pristineScript_.aux = {};
        state_->script.source =
            [sub = SubScript()](std::string_view upperName) -> std::optional<std::span<const std::uint8_t>> {
            if (!upperName.starts_with("SUB")) return std::nullopt;
            return std::span<const std::uint8_t>(sub);
        };
    }

    vellum::EngineState& Fresh() {
        platform_.messageBox.shown.clear();
        ResetScript(state_->script);
        state_->run = vellum::RunState{};
        state_->vars = vellum::VariableBanks{};
        state_->random.Seed(1);
        state_->page = vellum::TextPage{};
        state_->backlog = vellum::BacklogState{};
        state_->window = vellum::WindowState{};
        state_->textWindow.shown = false;
        state_->stage.backgroundName.clear();
        state_->stage.overlayName.clear();
        state_->stage.layout = vellum::CharacterLayout{};
        state_->sound.loopingEffectName.clear();
        state_->sound.lastVoice.clear();
        state_->save = vellum::SaveState{};
        return *state_;
    }

    // Bytes up to here may hold an earlier script: cleared before the next input.
    void NoteScriptEnd(const vellum::ScriptBuffer& script) {
        dirtyBytes_ = std::max(dirtyBytes_, script.length);
        dirtyAuxBytes_ = std::max(dirtyAuxBytes_, script.auxLength);
    }

  private:
    // Every field back to its default (new fields included), keeping the two
    // buffers' memory and the script source.
    void ResetScript(vellum::ScriptBuffer& script) {
        auto main = std::move(script.main);
        auto aux = std::move(script.aux);
        auto source = std::move(script.source);
        script = pristineScript_;
        script.maxLinesPerStep = kLinesPerStep;
        script.main = std::move(main);
        script.aux = std::move(aux);
        script.source = std::move(source);
        std::fill_n(script.main.begin(), std::min<std::size_t>(std::size_t(dirtyBytes_), script.main.size()),
                    0);
        std::fill_n(script.aux.begin(), std::min<std::size_t>(std::size_t(dirtyAuxBytes_), script.aux.size()),
                    0);
        dirtyBytes_ = 0;
        dirtyAuxBytes_ = 0;
    }

    FuzzPlatform platform_;
    std::unique_ptr<vellum::EngineState> state_;
    vellum::ScriptBuffer pristineScript_;
    std::int32_t dirtyBytes_ = vellum::kScriptBufferBytes;
    std::int32_t dirtyAuxBytes_ = vellum::kScriptBufferBytes;
};

// The script has run out at the top level: further steps change nothing.
inline bool Finished(const vellum::ScriptBuffer& script) {
    return script.needLine && script.depth == 0 && script.readPosition >= script.length;
}

// Runs the script for up to kSteps interpreter steps, standing in for the
// player and the timer: every wait ends at once.
inline void PlaySteps(FuzzEngine& engine, vellum::EngineState& state) {
    vellum::ScriptBuffer& script = state.script;
    for (int i = 0; i < kSteps && !Finished(script); ++i) {
        state.run.WaitKind = 0;
        state.run.WaitTicks = 0;
        state.run.HoldTicks = 0;
        state.run.WaitForVoice = false;
        vellum::RunInterpreterStep(state);
        engine.NoteScriptEnd(script);
    }
    engine.NoteScriptEnd(script);
}

}  // namespace fuzz_rig
