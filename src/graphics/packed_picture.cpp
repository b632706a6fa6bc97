#include "graphics/packed_picture.h"

#include <algorithm>
#include <cstring>

#include "base/bytes.h"
#include "base/log.h"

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

// The dictionary stage into out[0 ... target), with out valid up to capacity.
// Output past the target (only malformed data has any) is dropped.
bool ExpandDictionary(std::span<const std::uint8_t> input, std::uint8_t* out, std::size_t target,
                      std::size_t capacity) {
    const std::uint8_t* ip = input.data();
    const std::uint8_t* const end = ip + input.size();
    std::size_t op = 0;
    while (op < target) {
        if (ip == end) return false;
        unsigned control = *ip++;
        // Eight literals in a row: one word copy.
        if (control == 0 && end - ip >= 8 && target - op >= 8) {
            Copy8(out + op, ip);
            ip += 8;
            op += 8;
            continue;
        }
        for (int item = 0; item < 8 && op < target; ++item, control <<= 1) {
            if (ip == end) return false;
            const unsigned f = *ip++;
            if (!(control & 0x80)) {
                out[op++] = std::uint8_t(f);
                continue;
            }
            std::size_t distance, length;
            if (f >= 0x80) {
                if (f & 0x40) {
                    if (end - ip < 2) return false;
                    distance = ((f & 0x3F) << 8) + ip[0] + 1;
                    const unsigned h = ip[1];
                    ip += 2;
                    length = h == 0xFF ? 4096 : h == 0xFE ? 1024 : h == 0xFD ? 256 : h + 3;
                } else {
                    if (ip == end) return false;
                    const unsigned g = *ip++;
                    distance = ((f & 0x3F) << 4) + (g >> 4) + 1;
                    length = (g & 0x0F) + 3;
                }
            } else if ((f & 3) == 3) {
                const std::size_t count = (f >> 2) + 9;
                if (std::size_t(end - ip) < count) return false;
                std::memcpy(out + op, ip, std::min(count, target - op));
                ip += count;
                op = std::min(op + count, target);
                continue;
            } else {
                distance = (f >> 2) + 1;
                length = (f & 3) + 2;
            }
            if (distance > op) return false;
            length = std::min(length, target - op);
            CopyMatch(out + op, distance, length, capacity - op);
            op += length;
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
    // Three running sums, one per channel, kept in registers; each carries on
    // across row ends.
    if (pixels.size() < 3) return;
    std::uint8_t* p = pixels.data();
    std::uint8_t blue = p[0], green = p[1], red = p[2];
    std::size_t i = 3;
    for (const std::size_t whole = pixels.size() - pixels.size() % 3; i < whole; i += 3) {
        blue = std::uint8_t(blue + p[i]);
        green = std::uint8_t(green + p[i + 1]);
        red = std::uint8_t(red + p[i + 2]);
        p[i] = blue;
        p[i + 1] = green;
        p[i + 2] = red;
    }
    if (i < pixels.size()) p[i] = std::uint8_t(blue + p[i]);
    if (i + 1 < pixels.size()) p[i + 1] = std::uint8_t(green + p[i + 1]);
}

bool DecodePackedPicture(std::span<const std::uint8_t> data, DecodedPicture& out) {
    const auto header = ReadPackedPictureHeader(data);
    if (!header) {
        LogDebug("packed picture: shorter than its header");
        return false;
    }
    if (header->bytesPerPixel != 3 || header->width == 0 || header->height == 0) {
        LogDebug("packed picture: unsupported pixel size or empty picture");
        return false;
    }
    if (header->packedSize > data.size() - kPackedPictureHeaderSize) {
        LogDebug("packed picture: packed size passes the end of the member");
        return false;
    }
    const auto packed = data.subspan(kPackedPictureHeaderSize, header->packedSize);
    const std::size_t decodedSize = std::size_t(header->width) * header->height * 3;
    const bool runLength = header->flags & kPackedRunLengthFlag;
    const std::size_t dictionaryTarget = runLength ? header->intermediateSize : decodedSize;
    if (decodedSize > kMaxPictureBytes || dictionaryTarget > kMaxPictureBytes ||
        dictionaryTarget > packed.size() * kDictionaryExpansion + kExpansionSlack ||
        (runLength && decodedSize > dictionaryTarget * kRunLengthExpansion + kExpansionSlack)) {
        LogDebug("packed picture: sizes the packed data cannot describe");
        return false;
    }

    std::vector<std::uint8_t> stage(dictionaryTarget + kSpare);
    if (!ExpandDictionary(packed, stage.data(), dictionaryTarget, stage.size())) {
        LogDebug("packed picture: damaged dictionary stage");
        return false;
    }
    std::vector<std::uint8_t> pixels;
    if (runLength) {
        pixels.resize(decodedSize + kSpare);
        if (!ExpandRunLength(std::span(stage.data(), dictionaryTarget), pixels.data(), decodedSize)) {
            LogDebug("packed picture: damaged run-length stage");
            return false;
        }
    } else {
        pixels = std::move(stage);
    }
    pixels.resize(decodedSize);
    if (header->flags & kPackedDeltaFilterFlag) UndoChannelDeltaFilter(pixels);

    out.width = header->width;
    out.height = header->height;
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
    DecodedPicture picture;
    if (!DecodePackedPicture(data, picture)) return false;
    CopyIntoSurface(picture, target);
    return true;
}

}  // namespace vellum
