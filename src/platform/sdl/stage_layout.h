#pragma once
#include <algorithm>

namespace vellum {

// Where the 800x600 stage sits in the window: below the menu bar (when it is
// shown), scaled with its aspect ratio kept and centred in what is left.
// All in window coordinates (SDL's, not the HiDPI drawable's).
struct StageRect {
    float x = 0, y = 0, width = 800, height = 600;

    static StageRect Fit(int windowWidth, int windowHeight, float menuBarHeight) {
        const float areaW = float(std::max(windowWidth, 1));
        const float areaH = std::max(float(windowHeight) - menuBarHeight, 1.0f);
        const float scale = std::min(areaW / 800.0f, areaH / 600.0f);
        StageRect r;
        r.width = 800.0f * scale;
        r.height = 600.0f * scale;
        r.x = (areaW - r.width) / 2;
        r.y = menuBarHeight + (areaH - r.height) / 2;
        return r;
    }
    // A window position as a stage position, held inside the stage.
    void ToStage(int windowX, int windowY, int& stageX, int& stageY) const {
        stageX = std::clamp(int((float(windowX) - x) * 800.0f / width), 0, 799);
        stageY = std::clamp(int((float(windowY) - y) * 600.0f / height), 0, 599);
    }
    void ToWindow(int stageX, int stageY, float& windowX, float& windowY) const {
        windowX = x + float(stageX) * width / 800.0f;
        windowY = y + float(stageY) * height / 600.0f;
    }
};

}  // namespace vellum
