#include "platform/freetype/freetype_font_rasterizer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace vellum {
namespace {

// Screen resolution of the games' fonts: point sizes are meant at 96 dots per inch.
constexpr FT_UInt kDotsPerInch = 96;
// Accept refuses a matched face whose character set lacks this kana.
constexpr char32_t kProbeCharacter = U'あ';  // a fallback face must cover kana

// The first code point of a UTF-8 string; nothing when it is malformed.
std::optional<char32_t> FirstCodePoint(std::string_view utf8) {
    if (utf8.empty()) return std::nullopt;
    const auto b0 = std::uint8_t(utf8[0]);
    int length = 0;
    char32_t cp = 0;
    // ASCII is one byte; otherwise the lead byte's high bits give the length and its low bits
    // start the value, and each continuation byte adds 6 bits. E.g. a 3-byte lead keeps 4 bits,
    // and two continuations make 16 bits in all; bytes after the first character are ignored.
    if (b0 < 0x80) return b0;
    if ((b0 & 0xE0) == 0xC0)
        length = 2, cp = b0 & 0x1F;
    else if ((b0 & 0xF0) == 0xE0)
        length = 3, cp = b0 & 0x0F;
    else if ((b0 & 0xF8) == 0xF0)
        length = 4, cp = b0 & 0x07;
    else
        return std::nullopt;
    // A string cut off mid-character, or a following byte that is not 10xxxxxx, yields nothing.
    if (utf8.size() < std::size_t(length)) return std::nullopt;
    for (int i = 1; i < length; ++i) {
        const auto b = std::uint8_t(utf8[std::size_t(i)]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    return cp;
}

// Case folding is per byte with std::tolower, so only ASCII letters fold, and UTF-8 text must
// match byte for byte; an empty part matches any non-empty text.
bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    auto it = std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
        return std::tolower(std::uint8_t(a)) == std::tolower(std::uint8_t(b));
    });
    return it != text.end();
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // Between strings of equal size, containing the other means being equal.
    return a.size() == b.size() && ContainsIgnoringCase(a, b);
}

// Installed Japanese families that stand in for a Windows face of the same kind.
std::vector<std::string> StandInFamilies(std::string_view requested) {
    // E.g. a name holding both 明朝 and the full-width Ｐ yields IPAPMincho, IPAPGothic and serif,
    // while a plain gothic name yields IPAGothic and sans-serif.
    const bool mincho = ContainsIgnoringCase(requested, "明朝") ||
                        ContainsIgnoringCase(requested, "mincho") || ContainsIgnoringCase(requested, "serif");
    const bool proportional = ContainsIgnoringCase(requested, "Ｐ") ||
                              ContainsIgnoringCase(requested, "PGothic") ||
                              ContainsIgnoringCase(requested, "PMincho");
    std::vector<std::string> families;
    if (mincho) families.push_back(proportional ? "IPAPMincho" : "IPAMincho");
    families.push_back(proportional ? "IPAPGothic" : "IPAGothic");
    // The generic family comes last; SelectFaceBySearch accepts it without an exact name match.
    families.push_back(mincho ? "serif" : "sans-serif");
    return families;
}

// The font file, the face's index inside it, and the first family name fontconfig gives for it.
struct FoundFace {
    std::string file;
    int index = 0;
    std::string family;
};

class FontConfigSearch {
  public:
    // Loads the system configuration and font list once; a failure leaves config_ null, and every
    // search then finds nothing.
    FontConfigSearch() : config_(FcInitLoadConfigAndFonts()) {}
    ~FontConfigSearch() {
        if (config_) FcConfigDestroy(config_);
    }
    FontConfigSearch(const FontConfigSearch&) = delete;
    FontConfigSearch& operator=(const FontConfigSearch&) = delete;

    // The best face for `family` that covers Japanese. With `exact` the
    // match counts only when one of its family names is the one asked for.
    std::optional<FoundFace> find(const std::string& family, bool exact) {
        if (!config_ || family.empty()) return std::nullopt;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
        // The substitutions add the configured aliases and defaults that FcFontMatch needs before
        // matching.
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        // FcFontMatch returns the closest face, even of another family, which is why Accept checks
        // names when `exact` is set.
        FcPattern* match = FcFontMatch(config_, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) return std::nullopt;
        std::optional<FoundFace> found = Accept(match, family, exact);
        FcPatternDestroy(match);
        return found;
    }

    // One name per family that covers Japanese: its Japanese name when it
    // has one, else its first.
    std::vector<std::string> JapaneseFamilies() {
        std::vector<std::string> families;
        if (!config_) return families;
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja"));
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, static_cast<char*>(nullptr));
        FcFontSet* fonts = pattern && objects ? FcFontList(config_, pattern, objects) : nullptr;
        for (int i = 0; fonts && i < fonts->nfont; ++i)
            if (auto name = DisplayedFamily(fonts->fonts[i])) families.push_back(std::move(*name));
        if (fonts) FcFontSetDestroy(fonts);
        if (objects) FcObjectSetDestroy(objects);
        if (pattern) FcPatternDestroy(pattern);
        std::sort(families.begin(), families.end());
        // A family with several styles is listed once per face, so the duplicates are removed
        // after sorting.
        families.erase(std::unique(families.begin(), families.end()), families.end());
        return families;
    }

  private:
    static std::optional<std::string> DisplayedFamily(FcPattern* font) {
        std::optional<std::string> chosen;
        FcChar8* name = nullptr;
        // Family names and their languages are parallel lists: index i of one belongs to index i
        // of the other.
        for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            FcChar8* lang = nullptr;
            const bool japanese = FcPatternGetString(font, FC_FAMILYLANG, i, &lang) == FcResultMatch &&
                                  std::string_view(reinterpret_cast<const char*>(lang)) == "ja";
            // The first name is kept unless a name tagged "ja" turns up; that one wins and ends
            // the loop.
            if (!chosen || japanese) chosen = reinterpret_cast<const char*>(name);
            if (japanese) break;
        }
        return chosen;
    }

    static std::optional<FoundFace> Accept(FcPattern* match, const std::string& family, bool exact) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
        FcCharSet* charset = nullptr;
        // A match without a character set is accepted; one whose set lacks kProbeCharacter is
        // refused.
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
            !FcCharSetHasChar(charset, kProbeCharacter))
            return std::nullopt;
        FoundFace face;
        face.file = reinterpret_cast<const char*>(file);
        // A face without an index keeps 0.
        FcPatternGetInteger(match, FC_INDEX, 0, &face.index);
        bool named = false;
        FcChar8* name = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            const std::string_view candidate = reinterpret_cast<const char*>(name);
            if (i == 0) face.family = candidate;
            if (EqualIgnoringCase(candidate, family)) named = true;
        }
        if (exact && !named) return std::nullopt;
        return face;
    }

    FcConfig* config_ = nullptr;
};

}  // namespace

// found describes the face open in `face`; pointSize is the size last set on it, reset to 0
// whenever another face opens.
struct FreeTypeFontRasterizer::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool bold = false;
    int pointSize = 0;
    FoundFace found;
    std::unique_ptr<FontConfigSearch> search;   // loaded on the first face asked for
    std::map<std::string, FoundFace> resolved;  // requested name -> the face that served it

    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    bool open(const FoundFace& candidate) {
        // Screens switch between a caption face and the story's face often: keep an open face.
        if (face && candidate.file == found.file && candidate.index == found.index) return true;
        FT_Face opened = nullptr;
        // The old face is closed only after the new one opened, so a failed open keeps the face in
        // use.
        if (FT_New_Face(library, candidate.file.c_str(), candidate.index, &opened) != 0) return false;
        if (face) FT_Done_Face(face);
        face = opened;
        found = candidate;
        pointSize = 0;
        return true;
    }

    bool SetSize(int points) {
        if (!face || points <= 0) return false;
        if (points == pointSize) return true;
        // The size is given in 26.6 fixed point, hence points * 64; e.g. 12 points at 96 dpi gives
        // 16 pixels per em.
        if (FT_Set_Char_Size(face, 0, FT_F26Dot6(points) * 64, kDotsPerInch, kDotsPerInch) != 0) return false;
        pointSize = points;
        return true;
    }
};

// A failed FreeType start leaves library null; SelectFace then always fails, and with no face
// Ascent gives 0 and Render nothing.
FreeTypeFontRasterizer::FreeTypeFontRasterizer() : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library) != 0) impl_->library = nullptr;
}

FreeTypeFontRasterizer::~FreeTypeFontRasterizer() = default;

bool FreeTypeFontRasterizer::SelectFace(std::string_view faceNameUtf8, bool bold) {
    if (!impl_->library) return false;
    // The bold flag applies to later Render calls even when the face itself stays the same.
    impl_->bold = bold;
    if (!impl_->search) impl_->search = std::make_unique<FontConfigSearch>();
    const std::string requested(faceNameUtf8);
    // A name served before goes straight to its face; if that file no longer opens, the search
    // runs again.
    if (auto known = impl_->resolved.find(requested); known != impl_->resolved.end())
        if (impl_->open(known->second)) return true;
    if (SelectFaceBySearch(requested)) {
        impl_->resolved[requested] = impl_->found;
        return true;
    }
    return impl_->face != nullptr;  // keep the face in use rather than none
}

bool FreeTypeFontRasterizer::SelectFaceBySearch(const std::string& requested) {
    if (auto face = impl_->search->find(requested, true); face && impl_->open(*face)) return true;
    const std::vector<std::string> standIns = StandInFamilies(requested);
    for (std::size_t i = 0; i < standIns.size(); ++i) {
        const bool generic = i + 1 == standIns.size();
        if (auto face = impl_->search->find(standIns[i], !generic); face && impl_->open(*face)) return true;
    }
    return false;
}

int FreeTypeFontRasterizer::Ascent(int pointSize) {
    if (!impl_->SetSize(pointSize)) return 0;
    FT_Face face = impl_->face;
    // Windows measures the ascent by the face's Windows ascender; games place glyphs by it.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // usWinAscent is in font units, scaled to pixels and rounded up: 900 units in a 1000-unit em
    // at 16 ppem give (14400 + 999) / 1000 = 15.
    if (os2 && os2->usWinAscent > 0 && face->units_per_EM > 0) {
        const long ppem = face->size->metrics.y_ppem;
        return int((long(os2->usWinAscent) * ppem + face->units_per_EM - 1) / face->units_per_EM);
    }
    // Without that table the size's ascender is used, 26.6 fixed point rounded up to whole pixels.
    return int((face->size->metrics.ascender + 63) >> 6);
}

std::optional<GlyphOutline> FreeTypeFontRasterizer::Render(std::string_view utf8Character, int pointSize,
                                                           GlyphWeight weight) {
    const auto codePoint = FirstCodePoint(utf8Character);
    if (!codePoint || !impl_->SetSize(pointSize)) return std::nullopt;
    FT_Face face = impl_->face;
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(*codePoint));
    // Glyph index 0 is the face's missing glyph, so a character the face lacks yields nothing
    // rather than a box.
    if (index == 0) return std::nullopt;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return std::nullopt;
    const bool bold = impl_->bold && weight == GlyphWeight::AsSelected;
    // Bold is synthesised only for a face that is not bold itself, and never for
    // GlyphWeight::Regular.
    if (bold && !(face->style_flags & FT_STYLE_FLAG_BOLD)) FT_GlyphSlot_Embolden(face->glyph);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return std::nullopt;

    const FT_Bitmap& bitmap = face->glyph->bitmap;
    GlyphOutline outline;
    outline.originX = face->glyph->bitmap_left;
    outline.originY = face->glyph->bitmap_top;
    // The advance is 26.6 fixed point rounded to the nearest pixel: 1000 / 64 = 15.6 gives 16.
    outline.advanceX = int((face->glyph->advance.x + 32) >> 6);
    // A blank glyph, or a bitmap that is not 8-bit gray, returns the metrics with empty coverage.
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return outline;
    outline.blackBoxWidth = int(bitmap.width);
    outline.blackBoxHeight = int(bitmap.rows);
    // E.g. a width of 13 gives a stride of 16; the padding bytes stay 0.
    outline.rowStride = (outline.blackBoxWidth + 3) & ~3;
    outline.coverage.assign(std::size_t(outline.rowStride) * std::size_t(outline.blackBoxHeight), 0);
    // Gray levels 0 ... levels map to 0 ... 64 with rounding: with 256 grays, 255 maps to 64 and
    // 128 to 32.
    const int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
    for (int y = 0; y < outline.blackBoxHeight; ++y) {
        // Source rows are stepped by pitch, which may differ from the width and may be negative.
        const unsigned char* source = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
        std::uint8_t* target = outline.coverage.data() + std::size_t(y) * std::size_t(outline.rowStride);
        for (int x = 0; x < outline.blackBoxWidth; ++x)
            target[x] = std::uint8_t((source[x] * kMaxLevel + levels / 2) / levels);
    }
    return outline;
}

std::vector<std::string> FreeTypeFontRasterizer::JapaneseFamilies() {
    if (!impl_->search) impl_->search = std::make_unique<FontConfigSearch>();
    return impl_->search->JapaneseFamilies();
}

// Empty until a face has been opened.
const std::string& FreeTypeFontRasterizer::FaceFile() const {
    return impl_->found.file;
}

const std::string& FreeTypeFontRasterizer::FaceFamily() const {
    return impl_->found.family;
}

}  // namespace vellum
