#pragma once
#include <memory>
#include <string>

#include "platform/font_rasterizer.h"

namespace vellum {

// Faces found through fontconfig and rendered by FreeType. Windows face names
// that games ask for ("ＭＳ ゴシック", "ＭＳ 明朝", ...) map to the installed
// Japanese gothic or mincho face when the system has no face of that name.
class FreeTypeFontRasterizer : public FontRasterizer {
  public:
    FreeTypeFontRasterizer();
    ~FreeTypeFontRasterizer() override;
    FreeTypeFontRasterizer(const FreeTypeFontRasterizer&) = delete;
    FreeTypeFontRasterizer& operator=(const FreeTypeFontRasterizer&) = delete;

    bool SelectFace(std::string_view faceNameUtf8, bool bold) override;
    int Ascent(int pointSize) override;
    using FontRasterizer::Render;
    std::optional<GlyphOutline> Render(std::string_view utf8Character, int pointSize,
                                       GlyphWeight weight) override;
    std::vector<std::string> JapaneseFamilies() override;

    // The file of the selected face (empty when none), for logs and tests.
    const std::string& FaceFile() const;
    // The family name of the selected face.
    const std::string& FaceFamily() const;

  private:
    bool SelectFaceBySearch(const std::string& requested);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vellum
