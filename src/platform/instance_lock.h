#pragma once
#include <string>

namespace vellum {

// One running engine per user and name.
class InstanceLock {
public:
    virtual ~InstanceLock() = default;
    // False when another process holds the lock (or it cannot be created).
    virtual bool tryAcquire(const std::string& name) = 0;
    virtual void release() = 0;
};

}  // namespace vellum
