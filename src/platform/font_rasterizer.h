#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellum {

// One rendered character in 8-bit coverage with levels 0 ... 64.
struct GlyphOutline {
    int blackBoxWidth = 0;               // pixels
    int blackBoxHeight = 0;              // rows
    int originX = 0;                     // left edge of the black box from the pen position
    int originY = 0;                     // top edge of the black box above the baseline
    int advanceX = 0;                    // pen advance to the next character, pixels
    int rowStride = 0;                   // bytes per row: the width padded to a multiple of 4
    std::vector<std::uint8_t> coverage;  // rowStride * blackBoxHeight bytes, levels 0 ... 64

    // What the outline occupies in bytes; 0 when the character has no ink.
    std::size_t ByteSize() const { return coverage.size(); }
};

// Whether a character takes the selected face's weight or the regular one
// (small annotations are always regular).
enum class GlyphWeight { AsSelected, Regular };

// Renders characters of one selected face for the glyph cache.
class FontRasterizer {
  public:
    static constexpr int kMaxLevel = 64;

    virtual ~FontRasterizer() = default;
    // Selects the face by its name (UTF-8, as a game names it, often a
    // Windows face such as "ＭＳ ゴシック"). A name the system lacks is served
    // by the closest Japanese face. False when no face at all could be opened.
    virtual bool SelectFace(std::string_view faceNameUtf8, bool bold) = 0;
    // The ascent of the selected face at `pointSize` points, in pixels.
    virtual int Ascent(int pointSize) = 0;
    // Renders the one character of `utf8Character` at `pointSize` points.
    // Nothing when there is no face or the character cannot be rendered;
    // a character without ink (a space) yields an empty outline.
    virtual std::optional<GlyphOutline> Render(std::string_view utf8Character, int pointSize,
                                               GlyphWeight weight) = 0;
    std::optional<GlyphOutline> Render(std::string_view utf8Character, int pointSize) {
        return Render(utf8Character, pointSize, GlyphWeight::AsSelected);
    }
    // The installed families that can show Japanese, one name each (UTF-8,
    // the Japanese name where the family has one), sorted, each once: what
    // the player may pick as the text font. Empty where nothing can be told.
    virtual std::vector<std::string> JapaneseFamilies() { return {}; }
};

// The rasterizer of a run without fonts: it renders no character, every
// metric is zero and it knows no family. Selecting a face succeeds, since
// there is no face that could have failed to open; the text simply has no ink.
class NullFontRasterizer final : public FontRasterizer {
  public:
    static NullFontRasterizer& Instance() {
        static NullFontRasterizer instance;
        return instance;
    }
    bool SelectFace(std::string_view, bool) override { return true; }
    int Ascent(int) override { return 0; }
    using FontRasterizer::Render;
    std::optional<GlyphOutline> Render(std::string_view, int, GlyphWeight) override { return std::nullopt; }
};

}  // namespace vellum
