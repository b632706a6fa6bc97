/*
 * Reads, checks and writes one animation entry: a 24-byte header, then five per-frame tables
 * stored column by column (all types, then all dx, all dy, all offsets, all sizes), then the frame
 * data and the sound. ReadAnimationEntry refuses any entry whose tables, frames or sound fall
 * outside the bytes given, so AnimationFrameBytes and AnimationSoundBytes can slice them. Those
 * two check again, since they may be handed other bytes than the reader saw. WriteAnimationEntry
 * lays out the same form and computes the offsets that the reader checks.
 */
#include "graphics/animation_entry.h"

#include "base/bytes.h"

namespace vellum {
namespace {

// Stores the reason only when the caller asked for one, and always returns false.
bool Refuse(std::string* reason, const char* text) {
    if (reason) *reason = text;
    return false;
}

// Whether [offset, offset + size) lies inside `total` bytes, in 64 bits so
// that no sum wraps.
bool Inside(std::uint64_t offset, std::uint64_t size, std::uint64_t total) {
    // Testing offset <= total first means total - offset can never wrap. For example, offset
    // 0xFFFFFFF0 with size 0x20 in 100 bytes fails that first test.
    return offset <= total && size <= total - offset;
}

// The reads are dereferenced unchecked because the caller has already made sure that N × 14 table
// bytes follow the header.
void ReadTables(ByteReader& in, std::size_t n, std::vector<AnimationFrame>& frames) {
    frames.resize(n);
    for (AnimationFrame& f : frames) f.type = *in.U16();
    for (AnimationFrame& f : frames) f.dx = *in.I16();
    for (AnimationFrame& f : frames) f.dy = *in.I16();
    for (AnimationFrame& f : frames) f.offset = *in.U32();
    for (AnimationFrame& f : frames) f.size = *in.U32();
}

}  // namespace

std::optional<AnimationEntry> ReadAnimationEntry(std::span<const std::uint8_t> bytes, std::string* reason) {
    ByteReader in(bytes);
    // Checked before any header field is read, so the six unchecked reads below stay inside the
    // bytes.
    if (bytes.size() < kAnimationHeaderBytes) {
        Refuse(reason, "shorter than the animation header");
        return std::nullopt;
    }
    const std::uint32_t n = *in.U32();
    AnimationEntry entry;
    entry.periodMs = *in.U32();
    entry.storedWidth = *in.I32();
    entry.storedHeight = *in.I32();
    entry.soundSize = *in.U32();
    entry.soundOffset = *in.U32();
    if (n == 0) {
        Refuse(reason, "no frames");
        return std::nullopt;
    }
    // N is widened to 64 bits before the multiply, so even the largest N cannot overflow. With N =
    // 2, the tables take bytes 24 to 52.
    if (!Inside(kAnimationHeaderBytes, std::uint64_t(n) * kAnimationTableBytesPerFrame, bytes.size())) {
        Refuse(reason, "frame tables beyond the entry");
        return std::nullopt;
    }
    ReadTables(in, n, entry.frames);
    for (const AnimationFrame& f : entry.frames) {
        // Every frame is checked here, so a later slice of a read entry succeeds. A frame of size
        // 0 is accepted.
        if (!Inside(f.offset, f.size, bytes.size())) {
            Refuse(reason, "frame data beyond the entry");
            return std::nullopt;
        }
    }
    // With no sound, the offset is not looked at, whatever it holds.
    if (entry.soundSize != 0 && !Inside(entry.soundOffset, entry.soundSize, bytes.size())) {
        Refuse(reason, "sound beyond the entry");
        return std::nullopt;
    }
    return entry;
}

std::span<const std::uint8_t> AnimationFrameBytes(const AnimationEntry& entry,
                                                  std::span<const std::uint8_t> bytes, std::size_t index) {
    if (index >= entry.frames.size()) return {};
    const AnimationFrame& f = entry.frames[index];
    if (!Inside(f.offset, f.size, bytes.size())) return {};
    return bytes.subspan(f.offset, f.size);
}

std::span<const std::uint8_t> AnimationSoundBytes(const AnimationEntry& entry,
                                                  std::span<const std::uint8_t> bytes) {
    if (entry.soundSize == 0 || !Inside(entry.soundOffset, entry.soundSize, bytes.size())) return {};
    return bytes.subspan(entry.soundOffset, entry.soundSize);
}

std::vector<std::uint8_t> WriteAnimationEntry(const AnimationSource& source) {
    const std::size_t n = source.frames.size();
    ByteWriter out;
    // For example, two frames of 100 and 50 bytes plus 10 bytes of sound give offsets 52 and 152,
    // sound at 202 and 212 bytes in all.
    std::uint64_t at = kAnimationHeaderBytes + n * kAnimationTableBytesPerFrame;
    std::vector<std::uint32_t> offsets;
    for (const auto& f : source.frames) {
        offsets.push_back(std::uint32_t(at));
        at += f.data.size();
    }
    out.U32(std::uint32_t(n));
    out.U32(source.periodMs);
    out.I32(source.storedWidth);
    out.I32(source.storedHeight);
    out.U32(std::uint32_t(source.sound.size()));
    // Offset 0 when there is no sound, since the reader ignores the offset whenever the size is 0.
    out.U32(source.sound.empty() ? 0 : std::uint32_t(at));
    for (const auto& f : source.frames) out.U16(f.type);
    for (const auto& f : source.frames) out.I16(f.dx);
    for (const auto& f : source.frames) out.I16(f.dy);
    for (std::uint32_t offset : offsets) out.U32(offset);
    for (const auto& f : source.frames) out.U32(std::uint32_t(f.data.size()));
    // The data goes out in frame order, matching the offsets summed in the first loop.
    for (const auto& f : source.frames) out.bytes(f.data);
    out.bytes(source.sound);
    return out.Take();
}

}  // namespace vellum
