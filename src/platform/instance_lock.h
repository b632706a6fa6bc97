#pragma once
#include <string>

namespace vellum {

enum class LockOutcome {
    Acquired,
    HeldElsewhere,  // another process of this user holds it
    NoSafePlace,    // no folder could hold the lock file safely
};

// One running engine per user and name.
class InstanceLock {
  public:
    virtual ~InstanceLock() = default;
    virtual LockOutcome TryAcquire(const std::string& name) = 0;
    virtual void Release() = 0;
};

}  // namespace vellum
