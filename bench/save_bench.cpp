// A whole save and a whole load of a slot, without the banner: the stage
// shrunk to the thumbnail, the file built and written through a temporary
// file with its flushes, and the system data merged and written; the load
// reads, checks and applies it, reloads the script, rebuilds the stage and
// runs the transition that shows it (its frames computed, not presented).
// A quick save must not stutter: the goal is below 5 ms each.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench_pictures.h"
#include "core/engine_state.h"
#include "engine_rig.h"
#include "platform/headless/headless_display.h"
#include "save/save_game.h"

namespace vellum {
namespace {

// A script of 100 KB of story lines, stored negated as in the archives.
std::vector<std::uint8_t> StoredScript() {
    std::vector<std::uint8_t> bytes;
    const std::string line =
        "\x82\xB1\x82\xEA\x82\xCD\x8E\x8E\x8C\xB1\x82\xC5\x82\xB7\x81\x42";  // これは試験です。
    while (bytes.size() < 100'000) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back(0);
    }
    for (auto& b : bytes) b = std::uint8_t(~b);
    return bytes;
}

// Frames are not what these benchmarks measure: the window's own upload of
// each frame is the display's cost (see the transition benchmarks).
class DiscardingDisplay final : public HeadlessDisplay {
  public:
    void Present(const PixelView&) override {}
    void PresentRect(const PixelView&, int, int, int, int) override {}
};

struct SaveRig {
    SaveRig() : state(platform.With(display)) {
        char pattern[] = "/tmp/vellum-save-bench-XXXXXX";
        folder = ::mkdtemp(pattern) ? pattern : "";
        state.launch.saveDirectory = folder;
        state.surfaces.Stage = test::PhotoPicture(kStageWidth, kStageHeight);
        state.script.source = [script = StoredScript()](std::string_view) {
            return std::optional(std::span<const std::uint8_t>(script));
        };
        SetName(state.script.loadedName, "MAIN");
        state.script.length = 100'000;
        state.script.readPosition = 50'000;
        state.backlog.pages.count = 50;
        for (int i = 0; i < 1000; ++i) state.vars.V(i) = i;
    }
    ~SaveRig() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    bench::HeadlessServices platform;
    DiscardingDisplay display;
    std::string folder;
    EngineState state;
};

const SaveRequest kQuiet{.quiet = true, .comment = {}};

void BM_SaveWholeSlot(benchmark::State& bm) {
    SaveRig rig;
    for (auto _ : bm)
        if (!SaveGame(rig.state, 1, kQuiet)) bm.SkipWithError("the save failed");
}
BENCHMARK(BM_SaveWholeSlot)->Unit(benchmark::kMillisecond);

void BM_LoadWholeSlot(benchmark::State& bm) {
    SaveRig rig;
    if (!SaveGame(rig.state, 1, kQuiet)) bm.SkipWithError("the save failed");
    for (auto _ : bm)
        if (!LoadGame(rig.state, 1, true)) bm.SkipWithError("the load failed");
}
BENCHMARK(BM_LoadWholeSlot)->Unit(benchmark::kMillisecond);

// Baseline: writing the same number of bytes into a file with one flush.
void BM_WriteAndFlushBaseline(benchmark::State& bm) {
    SaveRig rig;
    const std::vector<std::uint8_t> bytes(220'738, 0x5A);
    for (auto _ : bm)
        if (!rig.platform.files.WriteFileAtomic(rig.folder + "/baseline.dat", bytes))
            bm.SkipWithError("no write");
}
BENCHMARK(BM_WriteAndFlushBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vellum
