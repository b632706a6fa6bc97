#include "graphics/packed_picture.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/bytes.h"
#include "base/log.h"
#include "graphics/simd.h"

namespace vellum {
namespace {

// Output buffers carry spare bytes past their target so that copies may run
// in whole 8-byte words and overshoot; the spare is never part of the result.
constexpr std::size_t kSpare = 256;

// The largest output one input byte can describe: a long match is 3 bytes
// plus one control bit for 4096 bytes, a fill 6 bytes for 8192 * 4 bytes.
// Sizes beyond these bounds cannot be reached and are refused before any
// memory is allocated.
constexpr std::size_t kDictionaryExpansion = 1311;
constexpr std::size_t kRunLengthExpansion = 5462;
constexpr std::size_t kExpansionSlack = 65536;

inline void Copy8(std::uint8_t* dst, const std::uint8_t* src) {
    std::memcpy(dst, src, 8);
}

// Copies a match of `length` bytes from `distance` back; the source may
// overlap the bytes being produced. `room` is how many bytes may be written
// from `dst` on (target plus spare).
inline void CopyMatch(std::uint8_t* dst, std::size_t distance, std::size_t length, std::size_t room) {
    const std::uint8_t* src = dst - distance;
    if (distance == 1) {
        std::memset(dst, src[0], length);
    } else if (distance >= 8 && length + 8 <= room) {
        // Each word reads bytes at least 8 behind the write position, which
        // are already final.
        for (std::size_t k = 0; k < length; k += 8) Copy8(dst + k, src + k);
    } else if (distance >= length) {
        std::memcpy(dst, src, length);
    } else {
        for (std::size_t k = 0; k < length; ++k) dst[k] = src[k];
    }
}

// The lengths of the three-byte match form, by its third byte.
struct LongLengths {
    std::uint16_t of[256];
    constexpr LongLengths() : of() {
        for (int h = 0; h < 256; ++h)
            of[h] = std::uint16_t(h == 0xFF ? 4096 : h == 0xFE ? 1024 : h == 0xFD ? 256 : h + 3);
    }
};
constexpr LongLengths kLongLengths;

// Where the dictionary stage stands: input from `ip` to `end`, output
// out[0 ... target) written up to `op`, out valid up to `capacity`.
struct DictionaryCursor {
    const std::uint8_t* ip;
    const std::uint8_t* end;
    std::uint8_t* out;
    std::size_t op;
    std::size_t target;
    std::size_t capacity;
};

// Copies a match of at most `length` bytes (cut at the target), `distance`
// back; false when it reaches before the start.
inline bool PutMatch(DictionaryCursor& c, std::size_t distance, std::size_t length) {
    if (distance > c.op) return false;
    std::uint8_t* dst = c.out + c.op;
    // The common short, far match: one 16-byte copy whose source is final
    // and whose overshoot the following items overwrite.
    if (length <= 16 && distance >= 16 && c.capacity - c.op >= 16) {
        std::memcpy(dst, dst - distance, 16);
        c.op = std::min(c.op + length, c.target);
        return true;
    }
    length = std::min(length, c.target - c.op);
    CopyMatch(dst, distance, length, c.capacity - c.op);
    c.op += length;
    return true;
}

// One item with every bound checked: a literal byte, or by its first byte a
// match or a run of literals. The caller has checked that input is left.
bool CarefulItem(DictionaryCursor& c, bool match) {
    const unsigned f = *c.ip++;
    if (!match) {
        c.out[c.op++] = std::uint8_t(f);
        return true;
    }
    if (f >= 0x80) {
        if (f & 0x40) {
            if (c.end - c.ip < 2) return false;
            const std::size_t distance = ((f & 0x3F) << 8) + c.ip[0] + 1, length = kLongLengths.of[c.ip[1]];
            c.ip += 2;
            return PutMatch(c, distance, length);
        }
        if (c.ip == c.end) return false;
        const unsigned g = *c.ip++;
        return PutMatch(c, ((f & 0x3F) << 4) + (g >> 4) + 1, (g & 0x0F) + 3);
    }
    if ((f & 3) == 3) {
        const std::size_t count = (f >> 2) + 9;
        if (std::size_t(c.end - c.ip) < count) return false;
        std::memcpy(c.out + c.op, c.ip, std::min(count, c.target - c.op));
        c.ip += count;
        c.op = std::min(c.op + count, c.target);
        return true;
    }
    return PutMatch(c, (f >> 2) + 1, (f & 3) + 2);
}

// A match item away from both ends: its bytes are read without checks.
bool FastMatch(DictionaryCursor& c) {
    const unsigned f = c.ip[0], g = c.ip[1];
    if (f >= 0xC0) {
        c.ip += 3;
        return PutMatch(c, ((f & 0x3F) << 8) + g + 1, kLongLengths.of[c.ip[-1]]);
    }
    if (f >= 0x80) {
        c.ip += 2;
        return PutMatch(c, ((f & 0x3F) << 4) + (g >> 4) + 1, (g & 0x0F) + 3);
    }
    if ((f & 3) == 3) return CarefulItem(c, true);
    c.ip += 1;
    return PutMatch(c, (f >> 2) + 1, (f & 3) + 2);
}

// Room for the fast path: a literal word, a three-byte match form, and a
// 16-byte match copy.
constexpr std::ptrdiff_t kFastInputRoom = 24;
constexpr std::size_t kFastOutputRoom = 24;

// The dictionary stage into out[0 ... target), with out valid up to capacity.
// Output past the target (only malformed data has any) is dropped.
// Each control byte holds eight items, literals as 0 bits; away from the
// ends the literals before the next match are copied as one word, which
// spares a hard-to-predict branch per item.
bool ExpandDictionary(std::span<const std::uint8_t> input, std::uint8_t* out, std::size_t target,
                      std::size_t capacity) {
    DictionaryCursor c{input.data(), input.data() + input.size(), out, 0, target, capacity};
    while (c.op < target) {
        if (c.ip == c.end) return false;
        unsigned control = *c.ip++;
        int items = 8;
        while (items > 0 && c.op < target) {
            if (c.end - c.ip >= kFastInputRoom && target - c.op >= kFastOutputRoom &&
                capacity - c.op >= kFastOutputRoom) {
                const int literals = std::min(items, std::countl_zero(std::uint8_t(control)));
                Copy8(out + c.op, c.ip);
                c.ip += literals;
                c.op += std::size_t(literals);
                items -= literals;
                control <<= literals;
                if (items == 0) break;
                --items;
                control <<= 1;
                if (!FastMatch(c)) return false;
            } else {
                const bool match = control & 0x80;
                --items;
                control <<= 1;
                if (c.ip == c.end || !CarefulItem(c, match)) return false;
            }
        }
    }
    return true;
}

// Writes `count` copies of a `unit`-byte value by doubling what is written.
inline void FillPattern(std::uint8_t* dst, const std::uint8_t* value, std::size_t unit, std::size_t count) {
    const std::size_t total = unit * count;
    if (total == 0) return;
    if (unit == 1) {
        std::memset(dst, value[0], total);
        return;
    }
    std::memcpy(dst, value, unit);
    for (std::size_t done = unit; done < total;) {
        const std::size_t n = std::min(done, total - done);
        std::memcpy(dst + done, dst, n);
        done += n;
    }
}

bool ExpandRunLength(std::span<const std::uint8_t> input, std::uint8_t* out, std::size_t target) {
    const std::uint8_t* ip = input.data();
    const std::uint8_t* const end = ip + input.size();
    std::size_t op = 0;
    while (op < target) {
        if (ip == end) return false;
        const unsigned g = *ip++;
        if (g < 0x80) {
            const std::size_t count = g + 1;
            if (std::size_t(end - ip) < count) return false;
            const std::size_t n = std::min(count, target - op);
            std::memcpy(out + op, ip, n);
            ip += count;
            op += n;
            continue;
        }
        const std::size_t unit = ((g >> 5) & 3) + 1;
        if (std::size_t(end - ip) < 1 + unit) return false;
        std::size_t count = ((g & 0x1F) << 8) + ip[0] + 1;
        ++ip;
        if (count * unit > target - op) count = (target - op) / unit;
        FillPattern(out + op, ip, unit, count);
        ip += unit;
        op += count * unit;
    }
    return true;
}

#ifdef VELLUM_HAVE_X86_SIMD
// The running sums fifteen bytes (five pixels) at a time: within a block by
// adding the block to itself moved by one, two and four pixels, then the
// final last pixel of the block before, repeated, to every pixel. Each store
// writes one byte into the next block, already final; so the next block's
// bytes are loaded before it.
struct SumChain {
    std::uint8_t* at;
    __m128i block;  // the raw bytes at `at`
    __m128i carry;  // the final sums of the pixel before `at`, repeated
};

__attribute__((target("ssse3"))) inline void SumBlock(SumChain& chain) {
    const __m128i lastPixel = _mm_setr_epi8(12, 13, 14, 12, 13, 14, 12, 13, 14, 12, 13, 14, 12, 13, 14, 12);
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chain.at + 15));
    __m128i sums = _mm_add_epi8(chain.block, _mm_slli_si128(chain.block, 3));
    sums = _mm_add_epi8(sums, _mm_slli_si128(sums, 6));
    sums = _mm_add_epi8(_mm_add_epi8(sums, _mm_slli_si128(sums, 12)), chain.carry);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(chain.at), sums);
    chain.carry = _mm_shuffle_epi8(sums, lastPixel);
    chain.block = next;
    chain.at += 15;
}

// The per-channel sums of p[0 ... size), size a multiple of 48, repeated
// as a carry: lane j holds the sum of the bytes whose place is j modulo 3.
__attribute__((target("ssse3"))) __m128i ChannelTotals(const std::uint8_t* p, std::size_t size) {
    __m128i acc[3] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
    for (std::size_t i = 0; i < size; i += 48)
        for (int k = 0; k < 3; ++k)
            acc[k] = _mm_add_epi8(acc[k], _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16 * k)));
    alignas(16) std::uint8_t lanes[48];
    for (int k = 0; k < 3; ++k) _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 16 * k), acc[k]);
    std::uint8_t total[3] = {0, 0, 0};
    for (int j = 0; j < 48; ++j) total[j % 3] = std::uint8_t(total[j % 3] + lanes[j]);
    alignas(16) std::uint8_t carry[16];
    for (int j = 0; j < 16; ++j) carry[j] = total[j % 3];
    return _mm_load_si128(reinterpret_cast<const __m128i*>(carry));
}

// The sums form one long chain of dependent steps; two halves of the
// picture run as two chains side by side, the second starting from the
// first half's channel totals, computed ahead. Returns how many bytes from
// the start are final.
__attribute__((target("ssse3"))) std::size_t DeltaSumsSsse3(std::uint8_t* p, std::size_t size) {
    if (size < 31) return 0;
    constexpr std::size_t kSplitUnit = 240;  // whole blocks and whole 48-byte totals
    // The second chain, like the first, must leave 16 bytes after its last block.
    const std::size_t split = size >= 4 * kSplitUnit ? (size - 32) / 2 / kSplitUnit * kSplitUnit : 0;
    SumChain first{p, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128()};
    if (split != 0) {
        SumChain second{p + split, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + split)),
                        ChannelTotals(p, split)};
        SumBlock(second);
        // The first chain reads its last block after this byte became final
        // and stores over it a sum that counts it twice: it is put back.
        const std::uint8_t joint = p[split];
        while (first.at < p + split) {
            SumBlock(first);
            if (second.at + 31 <= p + size) SumBlock(second);
        }
        p[split] = joint;
        first = second;
    }
    while (first.at + 31 <= p + size) SumBlock(first);
    return std::size_t(first.at - p) + 1;
}

std::size_t DeltaSumsInBlocks(std::uint8_t* p, std::size_t size) {
    static const bool vector = __builtin_cpu_supports("ssse3");
    return vector ? DeltaSumsSsse3(p, size) : 0;
}
#else
std::size_t DeltaSumsInBlocks(std::uint8_t*, std::size_t) {
    return 0;
}
#endif

}  // namespace

std::optional<PackedPictureHeader> ReadPackedPictureHeader(std::span<const std::uint8_t> data) {
    ByteReader reader(data);
    if (!reader.Skip(2)) return std::nullopt;
    PackedPictureHeader header;
    auto flags = reader.U8();
    auto bytesPerPixel = reader.U8();
    auto packed = reader.U32();
    auto intermediate = reader.U32();
    auto width = reader.U16();
    auto height = reader.U16();
    if (!height) return std::nullopt;
    header.flags = *flags;
    header.bytesPerPixel = *bytesPerPixel;
    header.packedSize = *packed;
    header.intermediateSize = *intermediate;
    header.width = *width;
    header.height = *height;
    return header;
}

bool ExpandDictionaryStage(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
    return ExpandDictionary(in, out.data(), out.size(), out.size());
}

bool ExpandRunLengthStage(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
    return ExpandRunLength(in, out.data(), out.size());
}

void UndoChannelDeltaFilter(std::span<std::uint8_t> pixels) {
    // Each byte becomes the sum of itself and the final byte one pixel
    // before it: a running sum per channel that carries on across row ends.
    std::uint8_t* p = pixels.data();
    const std::size_t size = pixels.size();
    std::size_t i = DeltaSumsInBlocks(p, size);
    for (i = std::max<std::size_t>(i, 3); i < size; ++i) p[i] = std::uint8_t(p[i] + p[i - 3]);
}

namespace {

// The layout a member's header describes, checked against the member.
struct PackedLayout {
    PackedPictureHeader header;
    std::span<const std::uint8_t> packed;
    std::size_t decodedSize = 0;
    std::size_t dictionaryTarget = 0;
    bool runLength = false;
};

std::optional<PackedLayout> CheckLayout(std::span<const std::uint8_t> data) {
    const auto header = ReadPackedPictureHeader(data);
    if (!header) {
        LogDebug("packed picture: shorter than its header");
        return std::nullopt;
    }
    if (header->bytesPerPixel != 3 || header->width == 0 || header->height == 0) {
        LogDebug("packed picture: unsupported pixel size or empty picture");
        return std::nullopt;
    }
    if (header->packedSize > data.size() - kPackedPictureHeaderSize) {
        LogDebug("packed picture: packed size passes the end of the member");
        return std::nullopt;
    }
    PackedLayout layout;
    layout.header = *header;
    layout.packed = data.subspan(kPackedPictureHeaderSize, header->packedSize);
    layout.decodedSize = std::size_t(header->width) * header->height * 3;
    layout.runLength = header->flags & kPackedRunLengthFlag;
    layout.dictionaryTarget = layout.runLength ? header->intermediateSize : layout.decodedSize;
    if (layout.decodedSize > kMaxPictureBytes || layout.dictionaryTarget > kMaxPictureBytes ||
        layout.dictionaryTarget > layout.packed.size() * kDictionaryExpansion + kExpansionSlack ||
        (layout.runLength &&
         layout.decodedSize > layout.dictionaryTarget * kRunLengthExpansion + kExpansionSlack)) {
        LogDebug("packed picture: sizes the packed data cannot describe");
        return std::nullopt;
    }
    return layout;
}

// Runs the stages into pixels[0 ... decodedSize), valid up to `capacity`;
// `stage` holds the dictionary stage's output when a run-length stage follows.
bool ExpandStages(const PackedLayout& layout, std::vector<std::uint8_t>& stage, std::uint8_t* pixels,
                  std::size_t capacity) {
    if (layout.runLength) {
        if (stage.size() < layout.dictionaryTarget + kSpare) stage.resize(layout.dictionaryTarget + kSpare);
        if (!ExpandDictionary(layout.packed, stage.data(), layout.dictionaryTarget, stage.size())) {
            LogDebug("packed picture: damaged dictionary stage");
            return false;
        }
        if (!ExpandRunLength(std::span(stage.data(), layout.dictionaryTarget), pixels, layout.decodedSize)) {
            LogDebug("packed picture: damaged run-length stage");
            return false;
        }
    } else if (!ExpandDictionary(layout.packed, pixels, layout.decodedSize, capacity)) {
        LogDebug("packed picture: damaged dictionary stage");
        return false;
    }
    if (layout.header.flags & kPackedDeltaFilterFlag)
        UndoChannelDeltaFilter(std::span(pixels, layout.decodedSize));
    return true;
}

// What decoding into surfaces keeps between pictures, so that a picture
// shown every frame costs no allocation: the run-length stage's input and a
// surface the next picture is decoded into before it changes places with the
// target. Kept only up to a stage-sized sheet; larger pictures let theirs go.
struct DecodeScratch {
    std::vector<std::uint8_t> stage;
    Surface picture;
};
constexpr std::size_t kKeptScratchBytes = std::size_t(8) << 20;

}  // namespace

bool DecodePackedPicture(std::span<const std::uint8_t> data, DecodedPicture& out) {
    const auto layout = CheckLayout(data);
    if (!layout) return false;
    std::vector<std::uint8_t> stage;
    std::vector<std::uint8_t> pixels(layout->decodedSize + kSpare);
    if (!ExpandStages(*layout, stage, pixels.data(), pixels.size())) return false;
    pixels.resize(layout->decodedSize);
    out.width = layout->header.width;
    out.height = layout->header.height;
    out.pixels = std::move(pixels);
    return true;
}

void CopyIntoSurface(const DecodedPicture& picture, Surface& target) {
    if (target.width() != picture.width || target.height() != picture.height)
        target.resize(picture.width, picture.height);
    const std::size_t rowBytes = std::size_t(picture.width) * 3;
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(target.row(y), picture.pixels.data() + std::size_t(y) * rowBytes, rowBytes);
}

bool DecodePackedPicture(std::span<const std::uint8_t> data, Surface& target) {
    const auto layout = CheckLayout(data);
    if (!layout) return false;
    const int width = layout->header.width, height = layout->header.height;
    // Rows with padding cannot take the tight decoded bytes as they stand.
    if ((std::size_t(width) * 3) % 4 != 0) {
        DecodedPicture picture;
        if (!DecodePackedPicture(data, picture)) return false;
        CopyIntoSurface(picture, target);
        return true;
    }
    thread_local DecodeScratch scratch;
    if (scratch.picture.width() != width || scratch.picture.height() != height)
        scratch.picture.resize(width, height);
    const bool decoded = ExpandStages(*layout, scratch.stage, scratch.picture.data(), layout->decodedSize);
    if (decoded) std::swap(target, scratch.picture);
    if (scratch.picture.ByteSize() > kKeptScratchBytes) scratch.picture = Surface();
    if (scratch.stage.size() > kKeptScratchBytes) scratch.stage = {};
    return decoded;
}

}  // namespace vellum
