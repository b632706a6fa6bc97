/*
 * Reads and writes little-endian integers in file bytes. ByteReader walks a borrowed span with a
 * cursor; each read first checks the bytes left, and when too few remain it returns nothing and
 * leaves the cursor where it was. LoadU16/LoadU32 and StoreU16/StoreU32 work on raw pointers with
 * no bounds check, so the caller must make sure 2 or 4 bytes are there. ByteWriter appends to a
 * vector it owns, which Take hands over.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vellum {

// Little-endian access to file bytes. Readers check every offset against the
// span they were given; nothing here trusts a count from the data.
class ByteReader {
  public:
    // The span is borrowed: the bytes must outlive the reader and every span that bytes() returns.
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    std::size_t position() const { return pos_; }
    // Cannot underflow, because seek never lets pos_ pass the size.
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    // Seeking to exactly size() is allowed (the end); anything past it fails and the position
    // stays where it was.
    bool seek(std::size_t pos) {
        if (pos > bytes_.size()) return false;
        pos_ = pos;
        return true;
    }
    // Comparing n with Remaining first keeps pos_ + n from wrapping around; e.g. Skip(SIZE_MAX) at
    // position 4 fails instead of landing near the start.
    bool Skip(std::size_t n) { return n <= Remaining() && seek(pos_ + n); }

    std::optional<std::uint8_t> U8() {
        if (Remaining() < 1) return std::nullopt;
        return bytes_[pos_++];
    }
    std::optional<std::uint16_t> U16() {
        if (Remaining() < 2) return std::nullopt;
        // Low byte first: the bytes 0x34 0x12 give 0x1234.
        std::uint16_t v = std::uint16_t(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    std::optional<std::uint32_t> U32() {
        if (Remaining() < 4) return std::nullopt;
        // Each byte is widened to 32 bits before shifting, so a high byte such as 0x80 shifted by
        // 24 is not shifted into an int's sign bit.
        std::uint32_t v = std::uint32_t(bytes_[pos_]) | (std::uint32_t(bytes_[pos_ + 1]) << 8) |
                          (std::uint32_t(bytes_[pos_ + 2]) << 16) | (std::uint32_t(bytes_[pos_ + 3]) << 24);
        pos_ += 4;
        return v;
    }
    std::optional<std::int16_t> I16() {
        auto v = U16();
        if (!v) return std::nullopt;
        // The bits are kept as two's complement: 0xFFFF becomes -1.
        return static_cast<std::int16_t>(*v);
    }
    std::optional<std::int32_t> I32() {
        auto v = U32();
        if (!v) return std::nullopt;
        return static_cast<std::int32_t>(*v);
    }
    // A view into the same buffer, not a copy.
    std::optional<std::span<const std::uint8_t>> bytes(std::size_t n) {
        if (Remaining() < n) return std::nullopt;
        auto out = bytes_.subspan(pos_, n);
        pos_ += n;
        return out;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

inline std::uint16_t LoadU16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}
inline std::uint32_t LoadU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
inline void StoreU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
inline void StoreU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

// Appends little-endian values to a growing byte vector.
class ByteWriter {
  public:
    void U8(std::uint8_t v) { out_.push_back(v); }
    void U16(std::uint16_t v) {
        U8(std::uint8_t(v));
        U8(std::uint8_t(v >> 8));
    }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(std::uint8_t(v >> (8 * i)));
    }
    void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void bytes(std::span<const std::uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }
    void Zeros(std::size_t n) { out_.insert(out_.end(), n, 0); }
    std::size_t size() const { return out_.size(); }
    std::vector<std::uint8_t>& data() { return out_; }
    // Moves the buffer out; data() gives access to it in place without handing it over.
    std::vector<std::uint8_t> Take() { return std::move(out_); }

  private:
    std::vector<std::uint8_t> out_;
};

}  // namespace vellum
