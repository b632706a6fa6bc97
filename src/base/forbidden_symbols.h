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

// Files: FileSystem (platform/file_system.h), whose writes are atomic and
// whose paths are the engine's own.
#pragma GCC poison fopen freopen
// Console output: the log (base/log.h), whose sink the program entry sets.
#pragma GCC poison printf fprintf puts
// Ending the run: EngineHost::RequestClose (base/engine_host.h), or
// RunState::QuitRequested where the player is not asked; the program entry
// returns the exit code.
#pragma GCC poison exit
// The environment: folders come from EngineHost::SaveDirectory
// (base/engine_host.h), stored values from SettingsBackend
// (platform/settings_backend.h); only the program entry reads variables.
#pragma GCC poison getenv
// Time and the calendar: Clock (platform/clock.h), virtual in headless runs.
#pragma GCC poison time
// Starting other programs: Shell (platform/shell.h), which hands the target
// over as one argument.
#pragma GCC poison system popen
