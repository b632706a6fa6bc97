#pragma once
#include <string>

#include "platform/instance_lock.h"
#include "platform/posix/config_directory.h"

namespace vellum {

// An exclusive lock on a file under $XDG_RUNTIME_DIR: the kernel drops it
// when the process ends, however it ends. Without that folder the lock lives
// in a private folder of this user under the shared temporary folder
// (<shared>/vellum-<uid>, mode 0700), which must be a real folder owned by us
// and closed to others: another user could otherwise plant a file or a link
// there and keep every start from getting the lock. Links are never followed.
class FileInstanceLock : public InstanceLock {
  public:
    FileInstanceLock();
    // For tests: the environment and the shared temporary folder to use.
    FileInstanceLock(EnvironmentLookup environment, std::string sharedTemporaryFolder);
    FileInstanceLock(const FileInstanceLock&) = delete;
    FileInstanceLock& operator=(const FileInstanceLock&) = delete;
    ~FileInstanceLock() override;
    bool TryAcquire(const std::string& name) override;
    void Release() override;

  private:
    // The folder of the lock file; empty when no safe one can be had.
    std::string LockFolder() const;

    EnvironmentLookup environment_;
    std::string sharedTemporaryFolder_;
    int fd_ = -1;
};

}  // namespace vellum
