// Forced into every engine-logic translation unit (see CMakeLists.txt).
//
// Engine logic reaches files, time, the environment and the console only
// through the interfaces in src/platform/. The standard headers are included
// here first, so their own declarations stay valid; after that, any use of the
// poisoned names in engine code is a compile error.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <bitset>
#include <cassert>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <queue>
#include <random>
#include <set>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>
// The C headers that compiler intrinsics pull in later (<stdlib.h> through
// the aligned-allocation helper) must already be seen here.
#include <stdlib.h>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#pragma GCC poison fopen freopen printf fprintf puts exit getenv time system popen
