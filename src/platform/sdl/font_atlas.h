#pragma once
#include <imgui.h>

#include <string>
#include <string_view>
#include <vector>

namespace vellum {

// The menus' and dialogs' font, rasterised only for the characters they
// show: kana, punctuation and ASCII at start, then every character of a text
// noted before it is drawn (menu captions, dialog texts, message boxes, what
// the player types). A few hundred glyphs instead of the thousands that code
// page 932 holds keep start-up short and the atlas small.
class FontAtlas {
  public:
    FontAtlas();
    // A text about to be shown; its characters join the atlas at the next build.
    void Note(std::string_view utf8);
    bool NeedsBuild() const { return pending_; }
    // Builds ImGui's atlas from `fontPath` ("" or a font that cannot be read:
    // ImGui's own Latin font) with every character noted so far.
    void Build(const std::string& fontPath, float pixels);
    std::size_t GlyphCount() const { return count_; }

  private:
    void Add(unsigned codepoint);

    std::vector<bool> wanted_;
    std::size_t count_ = 0;
    bool pending_ = true;
    ImVector<ImWchar> ranges_;
};

}  // namespace vellum
