#pragma once
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/log.h"

namespace vellum {

// A game-sized buffer (a picture, a sound, a movie frame) that cannot be had
// is a content failure like a damaged file: logged, and the caller goes on
// without it (false, nothing) instead of the run ending.
template <class Decode>
std::invoke_result_t<Decode> NothingWhenMemoryRunsOut(std::string_view what, Decode&& decode) {
    try {
        return decode();
    } catch (const std::bad_alloc&) {
        LogDebug("not enough memory for " + std::string(what) + "; it is left out");
        return std::invoke_result_t<Decode>{};
    }
}

}  // namespace vellum
