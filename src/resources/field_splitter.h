#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace vellum {

// Lists in data scripts are fields separated by ',' or ':'. Field k (from 0)
// is the text between the k-th and the (k+1)-th separator; a field past the
// last separator is the empty text. Neither separator can be the trail byte
// of a Shift-JIS character, so a plain byte scan is safe.
std::string_view SplitField(std::string_view list, std::size_t k);

// A decimal integer with an optional sign, after optional leading blanks
// (spaces or tabs); nothing may follow the digits. Nothing when the text is
// not such a number or does not fit 32 bits.
std::optional<int> ParseDecimal(std::string_view text);

}  // namespace vellum
