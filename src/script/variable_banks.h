#pragma once

namespace vellum {

// Flags, values, system values, global values, string variables and the bit banks.
struct VariableBanks {};

}  // namespace vellum
