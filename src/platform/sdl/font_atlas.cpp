#include "platform/sdl/font_atlas.h"

#include <cstdio>

namespace vellum {
namespace {

// ImGui draws characters of the Basic Multilingual Plane.
constexpr unsigned kPlaneEnd = 0x10000;

struct Range {
    unsigned first, last;
};

// What any menu or message box needs before its texts are known: ASCII,
// CJK punctuation, hiragana and katakana.
constexpr Range kStartRanges[] = {{0x20, 0x7E}, {0x3000, 0x303F}, {0x3040, 0x309F}, {0x30A0, 0x30FF}};

// The next code point of UTF-8 text, or 0xFFFD for a malformed byte.
unsigned NextCodepoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned lead = byte(i++);
    if (lead < 0x80) return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + std::size_t(extra) > text.size()) return 0xFFFD;
    unsigned value = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if ((byte(i) & 0xC0) != 0x80) return 0xFFFD;
        value = value << 6 | (byte(i++) & 0x3F);
    }
    return value;
}

}  // namespace

FontAtlas::FontAtlas() : wanted_(kPlaneEnd, false) {
    for (const Range& range : kStartRanges)
        for (unsigned c = range.first; c <= range.last; ++c) Add(c);
    Add(0xFFFD);
}

void FontAtlas::Add(unsigned codepoint) {
    if (codepoint >= kPlaneEnd || wanted_[codepoint]) return;
    wanted_[codepoint] = true;
    ++count_;
    pending_ = true;
}

void FontAtlas::Note(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned c = NextCodepoint(utf8, i);
        if (c >= 0x20) Add(c);
    }
}

void FontAtlas::Build(const std::string& fontPath, float pixels) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    ImFontGlyphRangesBuilder builder;
    for (unsigned c = 0; c < kPlaneEnd; ++c)
        if (wanted_[c]) builder.AddChar(ImWchar(c));
    ranges_.clear();
    builder.BuildRanges(&ranges_);
    // Ideographs rasterised once each, without the horizontal oversampling
    // that Latin text wants, cost a third of the time and of the atlas.
    ImFontConfig config;
    config.OversampleH = 1;
    config.OversampleV = 1;
    config.PixelSnapH = true;
    pending_ = false;
    if (!fontPath.empty() && io.Fonts->AddFontFromFileTTF(fontPath.c_str(), pixels, &config, ranges_.Data)) {
        io.Fonts->Build();
        return;
    }
    static bool told = false;
    if (!told)
        std::fprintf(stderr,
                     "vellum: no Japanese font found through fontconfig; the menus use a Latin-only font\n");
    told = true;
    io.Fonts->AddFontDefault();
    io.Fonts->Build();
}

}  // namespace vellum
