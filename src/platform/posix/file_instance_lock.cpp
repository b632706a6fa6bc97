#include "platform/posix/file_instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vellum {
namespace {

constexpr mode_t kPrivateFolderMode = 0700;

// A real folder (not a link to one), owned by us, that no one else may enter.
bool IsPrivateFolder(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 0077) == 0;
}

// Makes the folder (and the folders above it, as the user's own) when missing;
// empty when the result is not a private folder of ours.
std::string PrivateFolder(const std::string& folder) {
    std::error_code ignored;
    const std::filesystem::path parent = std::filesystem::path(folder).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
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

std::vector<FileInstanceLock::Folder> FileInstanceLock::CandidateFolders() const {
    std::vector<Folder> folders;
    const char* runtimeDir = environment_("XDG_RUNTIME_DIR");
    // The runtime folder is the system's own, private by its rules; the others are made so here.
    if (runtimeDir && runtimeDir[0] == '/') folders.push_back({runtimeDir, false});
    folders.push_back({sharedTemporaryFolder_ + "/vellum-" + std::to_string(::getuid()), true});
    if (auto state = DefaultStateDirectory(environment_)) folders.push_back({*state, true});
    return folders;
}

LockOutcome FileInstanceLock::TryAcquire(const std::string& name) {
    Release();
    for (const Folder& candidate : CandidateFolders()) {
        const std::string folder =
            candidate.mustBeMadePrivate ? PrivateFolder(candidate.path) : candidate.path;
        if (folder.empty()) continue;
        const LockOutcome outcome = TryAcquireIn(folder, name);
        if (outcome != LockOutcome::NoSafePlace) return outcome;
    }
    return LockOutcome::NoSafePlace;
}

LockOutcome FileInstanceLock::TryAcquireIn(const std::string& folder, const std::string& name) {
    path_ = folder + "/vellum-" + name + ".lock";
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) return LockOutcome::NoSafePlace;
    if (!IsOwnRegularFile(fd_)) {
        Release();
        return LockOutcome::NoSafePlace;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        Release();
        return LockOutcome::HeldElsewhere;
    }
    return LockOutcome::Acquired;
}

void FileInstanceLock::Release() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace vellum
