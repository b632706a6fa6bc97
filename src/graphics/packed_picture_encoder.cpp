/*
 * Encodes pictures into the packed format that DecodePackedPicture reads, trying each allowed mix
 * of the channel delta filter and the run-length stage and keeping the smallest result. Pixel rows
 * are copied tight, optionally delta-filtered and optionally run-length coded, and then always go
 * through the dictionary stage. In that stage MatchFinder proposes matches from hash chains, the
 * row above and the 32 nearest positions. CompressDictionaryStage chooses among them with one step
 * of lazy matching, and ItemWriter packs the chosen literals and matches behind control bytes.
 * MatchFinder::find needs every earlier position inserted first, which the main loop does with
 * InsertUpTo before each lookup.
 */
#include "graphics/packed_picture_encoder.h"

#include <algorithm>
#include <cstring>

#include "base/bytes.h"
#include "graphics/packed_picture.h"

namespace vellum {
namespace {

// The long form stores a 14-bit distance minus one, so 16384 is the farthest any item reaches, and
// chain walks stop there.
constexpr std::size_t kWindow = 16384;  // farthest distance of a long match
constexpr std::size_t kMaxMatch = 4096;
constexpr int kHashBits = 16;
// Slot j % kChainRing is rewritten only when position j + 32768 is inserted, which is never before
// a lookup within the window of j.
constexpr std::size_t kChainRing = 32768;  // more than the window: live links are never overwritten
constexpr int kChainDepth = 32;
// Matches at least this long are taken at once; shorter ones may give way to a longer match one
// byte later.
constexpr std::size_t kLazyBelow = 32;  // shorter matches are checked against the next position's

// Writes dictionary-stage items: a control byte before each run of eight
// items, one bit per item (1 = a coded item), most significant first.
class ItemWriter {
  public:
    void Literal(std::uint8_t b) {
        // A literal is a 0 control bit and the raw byte, 9 bits in all.
        Control(false);
        out_.push_back(b);
    }
    void LiteralRun(const std::uint8_t* bytes, std::size_t n) {  // 9 ... 40 bytes
        Control(true);
        // For n up to 40 this byte stays below 0x80 ((40 - 9) << 2 | 3 = 127), which the decoder
        // reads as a run of (f >> 2) + 9 bytes.
        out_.push_back(std::uint8_t(((n - 9) << 2) | 3));
        out_.insert(out_.end(), bytes, bytes + n);
    }
    // `length` is 2 ... 255, 256, 1024 or 4096; short lengths need short distances.
    void match(std::size_t distance, std::size_t length) {
        Control(true);
        // Each form stores distance - 1. In the short form the low two bits hold length - 2, never
        // 3, so the byte never reads as a literal run. The medium form is 0x80 plus the top 6 bits
        // of d, then the low 4 bits and length - 3; e.g. distance 100, length 10 gives d = 99 and
        // the bytes 0x86, 0x37.
        const std::size_t d = distance - 1;
        if (length <= 4 && distance <= 32) {
            out_.push_back(std::uint8_t((d << 2) | (length - 2)));
        } else if (length <= 18 && distance <= 1024) {
            out_.push_back(std::uint8_t(0x80 | (d >> 4)));
            out_.push_back(std::uint8_t(((d & 0x0F) << 4) | (length - 3)));
        } else {
            // Lengths up to 255 store length - 3 (at most 0xFC); 0xFD to 0xFF mark the three long
            // lengths, which the decoder's kLongLengths maps back.
            const std::uint8_t h = length == 4096   ? 0xFF
                                   : length == 1024 ? 0xFE
                                   : length == 256  ? 0xFD
                                                    : std::uint8_t(length - 3);
            out_.push_back(std::uint8_t(0xC0 | (d >> 8)));
            out_.push_back(std::uint8_t(d & 0xFF));
            out_.push_back(h);
        }
    }
    std::vector<std::uint8_t> Take() { return std::move(out_); }

  private:
    void Control(bool coded) {
        // count_ starts at 8, so the first item opens a control byte; each eighth item after that
        // opens the next one, whose bits are set in place through controlAt_.
        if (count_ == 8) {
            controlAt_ = out_.size();
            out_.push_back(0);
            count_ = 0;
        }
        if (coded) out_[controlAt_] |= std::uint8_t(0x80 >> count_);
        ++count_;
    }
    std::vector<std::uint8_t> out_;
    std::size_t controlAt_ = 0;
    int count_ = 8;
};

struct Match {
    std::size_t distance = 0;
    std::size_t length = 0;
};

// Hash chains over 3-byte prefixes, plus a direct look at the 32 nearest
// positions for the 2-byte matches that only the short form can code.
class MatchFinder {
  public:
    MatchFinder(std::span<const std::uint8_t> data, std::size_t rowBytes)
        : data_(data), rowBytes_(rowBytes), head_(std::size_t(1) << kHashBits, -1), prev_(kChainRing, -1) {}

    void InsertUpTo(std::size_t end) {
        for (; inserted_ < end && inserted_ + 3 <= data_.size(); ++inserted_) {
            // Each position goes on the front of its hash chain, and prev_ links it to the older
            // position with the same hash, so chains run newest first.
            const std::uint32_t h = hash(inserted_);
            prev_[inserted_ % kChainRing] = head_[h];
            head_[h] = std::int32_t(inserted_);
        }
        // The last two positions have no 3-byte prefix and are never hashed, but inserted_ still
        // moves past them.
        inserted_ = std::max(inserted_, std::min(end, data_.size()));
    }

    // The longest match at i (nearest first among equals); positions before i
    // must have been inserted.
    Match find(std::size_t i) const {
        Match best;
        // Matches are capped at 4096 and at the bytes left; with fewer than 2 left there is
        // nothing to code.
        const std::size_t maxLength = std::min(kMaxMatch, data_.size() - i);
        if (maxLength < 2) return best;
        const std::uint8_t* here = data_.data() + i;
        if (maxLength >= 3) {
            std::int32_t j = head_[hash(i)];
            // The chain runs newest first, so once a link lies farther back than kWindow, every
            // later link does too.
            for (int depth = 0; j >= 0 && i - std::size_t(j) <= kWindow && depth < kChainDepth; ++depth) {
                const std::uint8_t* there = data_.data() + j;
                // A candidate that differs at the byte just past the current best cannot beat it,
                // so the full comparison is skipped. best.length is below maxLength here because
                // reaching maxLength breaks the loop.
                if (there[best.length] == here[best.length] || best.length == 0) {
                    const std::size_t n = MatchLength(there, here, maxLength);
                    if (n > best.length) {
                        best = {i - std::size_t(j), n};
                        if (n == maxLength) break;
                    }
                }
                j = prev_[std::size_t(j) % kChainRing];
            }
            // In flat areas the chain is full of near positions; the row
            // above is often the longer match and lies beyond its depth.
            if (rowBytes_ > 0 && rowBytes_ <= kWindow && rowBytes_ <= i && best.length < maxLength) {
                const std::size_t n = MatchLength(here - rowBytes_, here, maxLength);
                if (n > best.length) best = {rowBytes_, n};
            }
        }
        // Only a 2-byte match can remain; the short form alone codes it, so distances 1 to 32 are
        // scanned, nearest first.
        if (best.length >= 3) return best;
        best = {};
        for (std::size_t d = 1; d <= 32 && d <= i; ++d) {
            if (here[-std::ptrdiff_t(d)] == here[0] && here[1 - std::ptrdiff_t(d)] == here[1]) return {d, 2};
        }
        return best;
    }

  private:
    static std::size_t MatchLength(const std::uint8_t* there, const std::uint8_t* here,
                                   std::size_t maxLength) {
        std::size_t n = 0;
        while (n < maxLength && there[n] == here[n]) ++n;
        return n;
    }
    std::uint32_t hash(std::size_t i) const {
        const std::uint8_t* p = data_.data() + i;
        const std::uint32_t v = p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
        // A multiplicative hash of the 24-bit prefix; the top kHashBits bits index head_.
        return (v * 2654435761u) >> (32 - kHashBits);
    }
    std::span<const std::uint8_t> data_;
    std::size_t rowBytes_;
    std::vector<std::int32_t> head_;
    std::vector<std::int32_t> prev_;
    std::size_t inserted_ = 0;
};

// Lengths the format can code in one item.
std::size_t CodableLength(std::size_t length) {
    // A longer match is cut to the largest codable length below it; e.g. 700 is coded as 256, and
    // the next 444 bytes are searched afresh.
    if (length >= 4096) return 4096;
    if (length >= 1024) return 1024;
    if (length >= 256) return 256;
    return length;
}

// A match pays when it is cheaper than its bytes as literals (9 bits each):
// a short item costs 9 bits, a medium one 17, a long one 25.
bool WorthCoding(const Match& m) {
    // Length 2 is taken only within the short form's reach and length 3 only within the medium
    // form's. From 4 bytes on, even the long form's 25 bits beat 36 bits of literals.
    if (m.length < 2) return false;
    if (m.length == 2) return m.distance <= 32;
    if (m.length == 3) return m.distance <= 1024;
    return true;
}

void WriteLiterals(ItemWriter& writer, const std::uint8_t* bytes, std::size_t n) {
    // Runs of 9 or more go out up to 40 at a time as literal-run items, and the rest go out one by
    // one. E.g. 50 bytes give runs of 40 and 10, while 45 give a run of 40 and 5 single literals.
    while (n >= 9) {
        const std::size_t run = std::min<std::size_t>(n, 40);
        writer.LiteralRun(bytes, run);
        bytes += run;
        n -= run;
    }
    for (std::size_t k = 0; k < n; ++k) writer.Literal(bytes[k]);
}

}  // namespace

std::vector<std::uint8_t> CompressDictionaryStage(std::span<const std::uint8_t> bytes, std::size_t rowBytes) {
    ItemWriter writer;
    MatchFinder finder(bytes, rowBytes);
    std::size_t i = 0, literalStart = 0;
    std::optional<Match> lookahead;
    while (i < bytes.size()) {
        finder.InsertUpTo(i);
        // A lookahead kept from the previous pass was found at this very position, so it is reused
        // instead of searched again.
        Match m = lookahead ? *lookahead : finder.find(i);
        lookahead.reset();
        // Lazy step: when the next position holds a longer worthwhile match, byte i is left as a
        // literal and that match is taken one position later.
        if (WorthCoding(m) && m.length < kLazyBelow && i + 1 < bytes.size()) {
            finder.InsertUpTo(i + 1);
            const Match next = finder.find(i + 1);
            if (WorthCoding(next) && next.length > m.length) {
                lookahead = next;
                ++i;
                continue;
            }
        }
        // Unmatched bytes are not written here; they gather from literalStart and go out just
        // before the next match or at the end.
        if (!WorthCoding(m)) {
            ++i;
            continue;
        }
        WriteLiterals(writer, bytes.data() + literalStart, i - literalStart);
        const std::size_t length = CodableLength(m.length);
        writer.match(m.distance, length);
        // i moves by the coded length, not m.length, so the remainder of a cut match is matched
        // again.
        i += length;
        literalStart = i;
    }
    WriteLiterals(writer, bytes.data() + literalStart, bytes.size() - literalStart);
    return writer.Take();
}

std::vector<std::uint8_t> CompressRunLengthStage(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> out;
    // Room for the worst case, where everything is literals with one count byte per 128 bytes.
    out.reserve(bytes.size() + bytes.size() / 64 + 16);
    const std::size_t n = bytes.size();
    std::size_t literalStart = 0;
    auto flushLiterals = [&](std::size_t end) {
        while (literalStart < end) {
            const std::size_t count = std::min<std::size_t>(end - literalStart, 128);
            // The count byte is count - 1, from 0 to 127, which stays below 0x80 so the decoder
            // reads it as literals.
            out.push_back(std::uint8_t(count - 1));
            out.insert(out.end(), bytes.begin() + std::ptrdiff_t(literalStart),
                       bytes.begin() + std::ptrdiff_t(literalStart + count));
            literalStart += count;
        }
    };
    std::size_t i = 0;
    while (i < n) {
        std::size_t bestUnit = 0, bestCount = 0;
        // For each unit of 1 to 4 bytes, counts how often the unit at i repeats back to back. The
        // widest byte coverage wins, and a tie keeps the smaller unit.
        for (std::size_t unit = 1; unit <= 4; ++unit) {
            std::size_t count = 1;
            // The count stops at 8192, the most the 13-bit count field holds. The bound check
            // keeps the compared unit inside the input.
            while (count < 8192 && i + (count + 1) * unit <= n &&
                   std::memcmp(bytes.data() + i + count * unit, bytes.data() + i, unit) == 0)
                ++count;
            if (count >= 2 && count * unit > bestCount * bestUnit) {
                bestUnit = unit;
                bestCount = count;
            }
        }
        // A fill costs 2 + unit bytes; it pays when it covers a few more.
        if (bestUnit != 0 && bestCount * bestUnit >= bestUnit + 4) {
            // E.g. unit 1 needs at least 5 bytes; unit 3 needs 7, so at least 3 repeats.
            flushLiterals(i);
            // Header: 0x80, unit - 1 in bits 5 and 6 and the top 5 bits of count - 1, then its low
            // 8 bits and the unit's bytes. E.g. unit 3 with count 300 gives 0xC1, then 0x2B.
            out.push_back(std::uint8_t(0x80 | ((bestUnit - 1) << 5) | ((bestCount - 1) >> 8)));
            out.push_back(std::uint8_t((bestCount - 1) & 0xFF));
            out.insert(out.end(), bytes.begin() + std::ptrdiff_t(i),
                       bytes.begin() + std::ptrdiff_t(i + bestUnit));
            i += bestCount * bestUnit;
            literalStart = i;
        } else {
            ++i;
        }
    }
    flushLiterals(n);
    return out;
}

void ApplyChannelDeltaFilter(std::span<std::uint8_t> pixels) {
    // Runs from the end backwards, so each byte subtracts the unfiltered byte three places before
    // it, which UndoChannelDeltaFilter's running sums undo. The first three bytes stay as they
    // are.
    for (std::size_t k = pixels.size(); k-- > 3;) pixels[k] = std::uint8_t(pixels[k] - pixels[k - 3]);
}

std::vector<std::uint8_t> EncodePackedPicture(const PixelView& picture, const PackedPictureOptions& options) {
    // Rows are copied tight, dropping stride padding, because the format has none; negative sizes
    // count as zero.
    const std::size_t rowBytes = std::size_t(std::max(picture.width, 0)) * 3;
    std::vector<std::uint8_t> raw(rowBytes * std::size_t(std::max(picture.height, 0)));
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(raw.data() + std::size_t(y) * rowBytes, picture.pixels + std::size_t(y) * picture.stride,
                    rowBytes);
    std::vector<std::uint8_t> filtered;
    if (options.deltaFilter != PackedStageChoice::Never) {
        filtered = raw;
        ApplyChannelDeltaFilter(filtered);
    }

    std::vector<std::uint8_t> best;
    auto tryVariant = [&](bool delta, bool runLength) {
        const std::vector<std::uint8_t>& pixels = delta ? filtered : raw;
        std::vector<std::uint8_t> intermediate;
        if (runLength) intermediate = CompressRunLengthStage(pixels);
        const std::vector<std::uint8_t>& stageInput = runLength ? intermediate : pixels;
        // The row distance is given only for the pixels themselves, because run-length output no
        // longer lines up with rows.
        const std::vector<std::uint8_t> packed =
            CompressDictionaryStage(stageInput, runLength ? 0 : rowBytes);
        // A variant that is not strictly smaller than the best so far is dropped before its header
        // is built, so a tie keeps the earlier variant.
        if (!best.empty() && best.size() <= kPackedPictureHeaderSize + packed.size()) return;
        ByteWriter out;
        out.U16(0);
        out.U8(std::uint8_t((runLength ? kPackedRunLengthFlag : 0) | (delta ? kPackedDeltaFilterFlag : 0)));
        out.U8(3);
        out.U32(std::uint32_t(packed.size()));
        // M is the dictionary stage's output size; the decoder uses it only when the run-length
        // flag is set.
        out.U32(std::uint32_t(stageInput.size()));
        out.U16(std::uint16_t(picture.width));
        out.U16(std::uint16_t(picture.height));
        out.bytes(packed);
        best = out.Take();
    };
    // Always skips the variant without the stage and Never skips the one with it, so each axis
    // keeps at least one value and best is always filled.
    for (const bool delta : {false, true}) {
        if (delta ? options.deltaFilter == PackedStageChoice::Never
                  : options.deltaFilter == PackedStageChoice::Always)
            continue;
        for (const bool runLength : {false, true}) {
            if (runLength ? options.runLength == PackedStageChoice::Never
                          : options.runLength == PackedStageChoice::Always)
                continue;
            tryVariant(delta, runLength);
        }
    }
    return best;
}

}  // namespace vellum
