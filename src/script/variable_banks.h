#pragma once
#include <array>
#include <cstdint>

namespace vellum {

// A bank of bits: bit n at byte n / 8, position n mod 8 (least significant
// first). Bits beyond the bank read 0 and ignore writes.
template <int Bits>
class BitBank {
public:
    static constexpr int kBits = Bits;
    static constexpr int kBytes = (Bits + 7) / 8;

    bool get(int n) const { return n >= 0 && n < Bits && (bytes_[n >> 3] >> (n & 7)) & 1; }
    void set(int n, bool on) {
        if (n < 0 || n >= Bits) return;
        if (on) bytes_[n >> 3] |= std::uint8_t(1u << (n & 7));
        else bytes_[n >> 3] &= std::uint8_t(~(1u << (n & 7)));
    }
    void clear() { bytes_.fill(0); }
    std::array<std::uint8_t, kBytes>& bytes() { return bytes_; }
    const std::array<std::uint8_t, kBytes>& bytes() const { return bytes_; }

private:
    std::array<std::uint8_t, kBytes> bytes_{};
};

constexpr int kValueCount = 1000;       // V and S
constexpr int kGlobalCount = 10;        // G
constexpr int kStringVariableCount = 10;
constexpr int kStringVariableBytes = 64;
constexpr int kSystemBase = 2000;       // S n is element 2000 + n of the value array
constexpr int kGlobalBase = 3000;       // G n is element 3000 + n

// The script-visible banks. V, S and G share one array of 32-bit integers
// (elements 1000 ... 1999 are not reachable by name).
struct VariableBanks {
    std::array<std::int32_t, kGlobalBase + kGlobalCount> values{};
    BitBank<1024> F;
    BitBank<1024> E;
    BitBank<10000> T;
    BitBank<2000> recollection;
    BitBank<4000> cg;
    BitBank<80001> readMarks;
    // Zero-terminated Shift-JIS.
    std::array<std::array<char, kStringVariableBytes>, kStringVariableCount> strings{};

    std::int32_t& V(int n) { return values[std::size_t(n)]; }
    std::int32_t& S(int n) { return values[std::size_t(kSystemBase + n)]; }
    std::int32_t& G(int n) { return values[std::size_t(kGlobalBase + n)]; }
    std::int32_t V(int n) const { return values[std::size_t(n)]; }
    std::int32_t S(int n) const { return values[std::size_t(kSystemBase + n)]; }
    std::int32_t G(int n) const { return values[std::size_t(kGlobalBase + n)]; }
};

}  // namespace vellum
