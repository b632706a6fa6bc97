#include "demo_game_support.h"

#include "core/main_window.h"
#include "core/play_modes.h"
#include "core/screen_stack.h"
#include "menus/dialog_slot.h"

namespace vellum {

// The page row `r` as UTF-8.
std::string PageRow(test::TestPlatform& platform, const EngineState& state, int r) {
    std::string bytes;
    for (std::uint8_t b : state.page.text[std::size_t(r)])
        if (b != 0) bytes.push_back(char(b));
    return platform.codec.ToUtf8(bytes);
}

// Whether two frames agree outside the click-wait icon, which animates on.
bool SameOutsideClickIcon(const std::vector<std::uint8_t>& a, const PixelView& b) {
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            if (x >= 740 && y >= 540 && y < 600) continue;
            for (int c = 0; c < 3; ++c)
                if (a[std::size_t(y * b.width + x) * 3 + std::size_t(c)] !=
                    b.pixels[std::size_t(y) * std::size_t(b.stride) + std::size_t(x) * 3 + std::size_t(c)])
                    return false;
        }
    return true;
}

std::vector<std::uint8_t> Frame(const PixelView& v) {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < v.height; ++y)
        out.insert(out.end(), v.pixels + std::size_t(y) * std::size_t(v.stride),
                   v.pixels + std::size_t(y) * std::size_t(v.stride) + std::size_t(v.width) * 3);
    return out;
}

// The input that takes the demo to Akane's third page (「じゃあ、いっしょに
// 見に行こうか」) by 17.9 s: five clicks through the title, the opening and the
// first pages, and Enter for the default names.
std::string ToAkanesThirdPage() {
    std::string input = "4000 key enter\n";
    for (int ms : {3500, 6000, 9000, 12500, 15000}) input += std::to_string(ms) + " click 400 300\n";
    return input;
}

// Starts the built demo in this process on `platform`, saving into `saves`.
std::unique_ptr<EngineState> StartDemo(test::TestPlatform& platform, const test::TempDir& saves,
                                       const std::string& game) {
    auto state = platform.MakeState();
    state->launch.gameDirectory = game;
    state->launch.saveDirectory = saves.path();
    FormCreate(*state);
    return state;
}

// Whether some page row holds `text`.
bool PageHolds(test::TestPlatform& platform, const EngineState& state, const std::string& text) {
    for (int r = 0; r < kPageRows; ++r)
        if (PageRow(platform, state, r).find(text) != std::string::npos) return true;
    return false;
}

// A player who reads on: every click wait gets a click, the name entry its
// default name and the save dialog is closed unused.
void ReadOn(EngineState& state) {
    const std::string dialog = OpenDialogCaption(state.dialogs);
    if (dialog == "名前の変更") {
        ActOnDialogLine(state.dialogs, "ＯＫ");
    } else if (!dialog.empty()) {
        ActOnDialogLine(state.dialogs, "閉じる");
    } else if (state.run.WaitKind != kWaitNone || state.run.InteractionKind == kInteractionChoice) {
        // The middle of the stage: the text goes on, or the title's first plate
        // (はじめから) starts the story.
        PBMouseMove(state, 400, 300);
        PBMouseDown(state, true);
        PBMouseUp(state, true);
    }
}

}  // namespace vellum
