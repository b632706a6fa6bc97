#include "platform/platform_services.h"

#include <cstddef>
#include <type_traits>

#include "platform/clock.h"
#include "platform/headless/virtual_clock.h"

namespace vellum {
namespace {

// What keeps a missing service out of the engine is the handle's type: a
// conversion added to it would let a null, or a test for one, compile again.
using ClockRef = ServiceRef<Clock>;
static_assert(!std::is_default_constructible_v<ClockRef>, "a handle is always bound");
static_assert(!std::is_constructible_v<ClockRef, Clock*>, "a pointer may be null");
static_assert(!std::is_constructible_v<ClockRef, std::nullptr_t>);
static_assert(!std::is_assignable_v<ClockRef&, Clock*>);
static_assert(!std::is_assignable_v<ClockRef&, std::nullptr_t>);
static_assert(!std::is_constructible_v<bool, ClockRef>, "no test for a missing service");
static_assert(!std::is_convertible_v<ClockRef, Clock*>, "no way back to a pointer");
static_assert(std::is_assignable_v<ClockRef&, VirtualClock&>, "rebound to another implementation");
static_assert(!std::is_default_constructible_v<PlatformServices>, "the required services must be given");

}  // namespace
}  // namespace vellum
