#pragma once
#include "platform/instance_lock.h"

namespace vellum {

// An exclusive lock on a file under $XDG_RUNTIME_DIR (or /tmp): the kernel
// drops it when the process ends, however it ends.
class FileInstanceLock : public InstanceLock {
  public:
    ~FileInstanceLock() override;
    bool TryAcquire(const std::string& name) override;
    void Release() override;

  private:
    int fd_ = -1;
};

}  // namespace vellum
