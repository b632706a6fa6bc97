#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "graphics/packed_picture_encoder.h"
#include "graphics/stage_layers.h"
#include "platform/posix/posix_file_system.h"
#include "resources/archive_format.h"
#include "resources/archive_set.h"
#include "resources/script_member.h"
#include "script/load_script.h"
#include "support/game_builder.h"
#include "support/test_platform.h"

namespace vellum::test {

inline Surface SolidPicture(int w, int h, std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
    Surface s(w, h);
    s.fill(blue, green, red);
    return s;
}

// Pixel (x, y) of a surface as blue, green, red.
inline std::array<int, 3> BgrAt(const Surface& s, int x, int y) {
    const std::uint8_t* p = s.row(y) + x * 3;
    return {p[0], p[1], p[2]};
}

// An engine whose picture archive and data scripts are written by the test:
// `addPicture` and `addScript`, then `install`.
class StageFixture : public ::testing::Test {
  protected:
    explicit StageFixture(const std::string& inputScript = "") : platform(inputScript) {
        state = platform.MakeState();
        state->script.source =
            [this](std::string_view upperName) -> std::optional<std::span<const std::uint8_t>> {
            const auto it = scripts.find(std::string(upperName));
            if (it == scripts.end()) return std::nullopt;
            return std::span<const std::uint8_t>(it->second);
        };
        state->launch.saveDirectory = dir.path();
        ResetStageLayers(*state);
    }

    void AddPicture(const std::string& name, const Surface& picture) {
        pictures.push_back({name, EncodePackedPicture(picture.View())});
    }
    // A character NAME with its mask "M" + NAME[1...]: a solid colour and a full mask.
    void AddCharacter(const std::string& name, int w, int h, std::uint8_t value) {
        AddPicture(name, SolidPicture(w, h, value, value, value));
        AddPicture("M" + name.substr(1), SolidPicture(w, h, 255, 255, 255));
    }
    void AddScript(const std::string& upperName, const std::vector<std::string>& lines) {
        std::vector<std::uint8_t> bytes;
        for (const std::string& line : lines) {
            bytes.insert(bytes.end(), line.begin(), line.end());
            bytes.push_back(0);
        }
        NegateBytes(bytes);
        scripts[upperName] = std::move(bytes);
    }
    // Puts the lines straight into the main buffer and starts at the first.
    void StartScript(const std::vector<std::string>& lines) {
        std::vector<std::uint8_t> bytes;
        for (const std::string& line : lines) {
            bytes.insert(bytes.end(), line.begin(), line.end());
            bytes.push_back(0);
        }
        std::copy(bytes.begin(), bytes.end(), state->script.main.begin());
        state->script.length = std::int32_t(bytes.size());
        state->script.readPosition = 0;
        state->script.needLine = true;
        state->run.ScriptRunning = true;
    }
    void Install() { InstallPictureArchive(*state, platform.files, dir.path(), pictures); }

    TempDir dir;
    TestPlatform platform;
    std::unique_ptr<EngineState> state;
    std::vector<ArchiveEntry> pictures;
    std::map<std::string, std::vector<std::uint8_t>> scripts;
};

}  // namespace vellum::test
