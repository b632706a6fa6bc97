#pragma once

#include "script/variable_banks.h"

namespace vellum {

// The completion rate of `special` 6: the share of the 228 story E flags set, in percent.
int CompletionRatePercent(const VariableBanks& vars);

}  // namespace vellum
