#pragma once
#include <string>
#include <vector>

#include "platform/instance_lock.h"
#include "platform/posix/config_directory.h"

namespace vellum {

// An exclusive lock on a file: the kernel drops it when the process ends,
// however it ends. The file lives in the first of these folders that can hold
// it safely: $XDG_RUNTIME_DIR; a private folder of this user under the shared
// temporary folder (<shared>/vellum-<uid>, mode 0700); the user's state folder
// (~/.local/state/vellum). A folder must be a real folder owned by us and closed
// to others, and the lock file a regular file of ours: another user could
// otherwise plant a file, a folder or a link and keep every start from getting
// the lock. Links are never followed. A folder that fails is passed over, so
// what another user plants in /tmp costs only the move to the next folder.
class FileInstanceLock : public InstanceLock {
  public:
    FileInstanceLock();
    // For tests: the environment and the shared temporary folder to use.
    FileInstanceLock(EnvironmentLookup environment, std::string sharedTemporaryFolder);
    FileInstanceLock(const FileInstanceLock&) = delete;
    FileInstanceLock& operator=(const FileInstanceLock&) = delete;
    ~FileInstanceLock() override;
    LockOutcome TryAcquire(const std::string& name) override;
    void Release() override;
    // The lock file last tried (held, when TryAcquire said Acquired).
    const std::string& Path() const { return path_; }

  private:
    struct Folder {
        std::string path;
        bool mustBeMadePrivate;
    };
    // The folders to try, best first; those not set in the environment are left out.
    std::vector<Folder> CandidateFolders() const;
    // Opens and locks <folder>/vellum-<name>.lock; NoSafePlace when the file
    // cannot be made or is not a regular file of ours.
    LockOutcome TryAcquireIn(const std::string& folder, const std::string& name);

    EnvironmentLookup environment_;
    std::string sharedTemporaryFolder_;
    std::string path_;
    int fd_ = -1;
};

}  // namespace vellum
