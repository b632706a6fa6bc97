#pragma once
#include <cstdint>

namespace vellum {

struct ScriptContext;

// The C library's linear congruential generator that scripts draw from:
// state = state * 22695477 + 1, result = (state >> 16) & 0x7FFF.
class RandomGenerator {
  public:
    static constexpr int kMax = 0x7FFF;

    void Seed(std::uint32_t seed) { state_ = seed; }
    int next() {
        state_ = state_ * 22695477u + 1u;
        return int((state_ >> 16) & 0x7FFFu);
    }
    std::uint32_t state() const { return state_; }

  private:
    std::uint32_t state_ = 1;
};

// Seeds the script generator at start-up from the clock's whole seconds.
void SeedScriptRandom(ScriptContext& context);

}  // namespace vellum
