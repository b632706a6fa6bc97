#pragma once
#include <string>

namespace vellum {

// One running engine per user and name.
class InstanceLock {
  public:
    virtual ~InstanceLock() = default;
    // False when another process holds the lock (or it cannot be created).
    virtual bool TryAcquire(const std::string& name) = 0;
    virtual void Release() = 0;
};

}  // namespace vellum
