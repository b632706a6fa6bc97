#include "platform/posix/file_instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace vellum {
namespace {

constexpr mode_t kPrivateFolderMode = 0700;

// A real folder (not a link to one), owned by us, that no one else may enter.
bool IsPrivateFolder(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 0077) == 0;
}

std::string PrivateFolderUnder(const std::string& shared) {
    const std::string folder = shared + "/vellum-" + std::to_string(::getuid());
    if (::mkdir(folder.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) return {};
    return IsPrivateFolder(folder) ? folder : std::string();
}

// A regular file of ours, so a file planted by someone else is never taken.
bool IsOwnRegularFile(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid();
}

}  // namespace

FileInstanceLock::FileInstanceLock()
    : FileInstanceLock([](const char* name) -> const char* { return std::getenv(name); }, "/tmp") {}

FileInstanceLock::FileInstanceLock(EnvironmentLookup environment, std::string sharedTemporaryFolder)
    : environment_(std::move(environment)), sharedTemporaryFolder_(std::move(sharedTemporaryFolder)) {}

FileInstanceLock::~FileInstanceLock() {
    Release();
}

std::string FileInstanceLock::LockFolder() const {
    const char* runtimeDir = environment_("XDG_RUNTIME_DIR");
    if (runtimeDir && runtimeDir[0] == '/') return runtimeDir;
    return PrivateFolderUnder(sharedTemporaryFolder_);
}

bool FileInstanceLock::TryAcquire(const std::string& name) {
    Release();
    const std::string folder = LockFolder();
    if (folder.empty()) return false;
    const std::string path = folder + "/vellum-" + name + ".lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) return false;
    if (!IsOwnRegularFile(fd_) || ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        Release();
        return false;
    }
    return true;
}

void FileInstanceLock::Release() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace vellum
