#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace vellum {

// A bank of bits: bit n at byte n / 8, position n mod 8 (least significant
// first). Bits beyond the bank read 0 and ignore writes.
template <int Bits>
class BitBank {
  public:
    static constexpr int kBits = Bits;
    static constexpr int kBytes = (Bits + 7) / 8;

    bool get(int n) const { return n >= 0 && n < Bits && (bytes_[n >> 3] >> (n & 7)) & 1; }
    bool test(int n) const { return get(n); }
    void set(int n, bool on = true) {
        if (n < 0 || n >= Bits) return;
        if (on)
            bytes_[n >> 3] |= std::uint8_t(1u << (n & 7));
        else
            bytes_[n >> 3] &= std::uint8_t(~(1u << (n & 7)));
    }
    void clear(int n) { set(n, false); }
    void clear() { bytes_.fill(0); }
    // The numbers of the set bits, ascending.
    std::vector<int> SetBits() const {
        std::vector<int> numbers;
        for (int byte = 0; byte < kBytes; ++byte) {
            if (bytes_[std::size_t(byte)] == 0) continue;
            for (int bit = 0; bit < 8; ++bit) {
                const int n = byte * 8 + bit;
                if (n < Bits && get(n)) numbers.push_back(n);
            }
        }
        return numbers;
    }
    std::array<std::uint8_t, kBytes>& bytes() { return bytes_; }
    const std::array<std::uint8_t, kBytes>& bytes() const { return bytes_; }

  private:
    std::array<std::uint8_t, kBytes> bytes_{};
};

constexpr int kValueCount = 1000;  // V and S
constexpr int kGlobalCount = 10;   // G
constexpr int kStringVariableCount = 10;
constexpr int kStringVariableBytes = 64;
constexpr int kSystemBase = 2000;  // S n is element 2000 + n of the value array
constexpr int kGlobalBase = 3000;  // G n is element 3000 + n
constexpr int kValueElementCount = kGlobalBase + kGlobalCount;
// An indirect reference (P) may name any element below this one.
constexpr int kIndirectElementLimit = 3000;

// The script-visible banks. V, S and G share one array of 32-bit integers
// (elements 1000 ... 1999 are not reachable by name).
struct VariableBanks {
    std::array<std::int32_t, kValueElementCount> values{};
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

    // The V bank alone (a new game and a recorded scene start with it cleared).
    void ClearV() { std::fill(values.begin(), values.begin() + kValueCount, 0); }
    // Every bank, as at start-up before the system data is read.
    void ClearAll() { *this = VariableBanks{}; }
};

}  // namespace vellum
