/*
 * Implements the file system interface on POSIX calls. Each descriptor is held by a small owning
 * wrapper, which closes it on every return path. Whole-file and range reads size their buffer from
 * fstat and loop over pread. Stream reads grow a buffer until end of file. Writes go to a
 * temporary file that is synced and renamed over the target, and renames refuse to replace a file.
 * Both then sync the parent folder so that the new name reaches the disk.
 */
#include "platform/posix/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>

namespace vellum {
namespace {

// Closes its descriptor when destroyed. Release hands the descriptor back without closing it, so
// the caller can check close's own result.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

// Loops because pread may return fewer bytes than asked. An interrupted call is retried, and
// reaching end of file (0) before size bytes counts as failure.
bool ReadFully(int fd, std::uint8_t* out, std::size_t size, std::uint64_t offset) {
    while (size > 0) {
        ssize_t n = ::pread(fd, out, size, off_t(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        size -= std::size_t(n);
        offset += std::uint64_t(n);
    }
    return true;
}

bool WriteFully(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// For example, "a/b.sav" gives "a", "/b.sav" gives "/", and "b.sav" gives ".".
std::string ParentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void SyncDirectory(const std::string& dir) {
    FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
}

}  // namespace

std::optional<std::vector<std::uint8_t>> PosixFileSystem::ReadFile(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return std::nullopt;
    struct stat st {};
    // Only regular files are read here: their st_size is the exact byte count that the buffer is
    // sized to.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    std::vector<std::uint8_t> bytes(std::size_t(st.st_size));
    if (!bytes.empty() && !ReadFully(fd.get(), bytes.data(), bytes.size(), 0)) return std::nullopt;
    return bytes;
}

std::optional<std::vector<std::uint8_t>> PosixFileSystem::ReadStream(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return std::nullopt;
    struct stat st {};
    // Anything but a folder is accepted, so pipes and devices, whose size fstat does not give, are
    // read in chunks until read returns 0.
    if (::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return bytes;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

std::optional<std::vector<std::uint8_t>> PosixFileSystem::ReadRange(const std::string& path,
                                                                    std::uint64_t offset, std::size_t size) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const std::uint64_t fileSize = std::uint64_t(st.st_size);
    // Written as a subtraction so that offset plus size cannot overflow. For example, with a
    // 100-byte file, offset 90 and size 20 fail because 20 > 10.
    if (offset > fileSize || size > fileSize - offset) return std::nullopt;
    std::vector<std::uint8_t> bytes(size);
    if (size > 0 && !ReadFully(fd.get(), bytes.data(), size, offset)) return std::nullopt;
    return bytes;
}

std::optional<std::uint64_t> PosixFileSystem::FileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return std::uint64_t(st.st_size);
}

bool PosixFileSystem::IsDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> PosixFileSystem::ListDirectory(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return names;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    ::closedir(dir);
    // readdir returns names in an order that depends on the file system, so sorting makes listings
    // repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

bool PosixFileSystem::MakeDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string partial;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 skips a leading slash. For "/a/b" the prefixes are "/a" and then
        // "/a/b": after the last slash, npos makes the whole path the final prefix.
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    // mkdir's EEXIST also covers an existing file that is not a folder, so this final check
    // confirms the path really is a folder.
    return IsDirectory(path);
}

bool PosixFileSystem::WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::random_device entropy;
    // The random suffix together with O_EXCL keeps two writers off one temporary file. A name that
    // is already taken makes this write fail.
    const std::string temp = path + ".tmp" + std::to_string(entropy() % 1000000);
    FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!fd.valid()) return false;
    bool ok = WriteFully(fd.get(), bytes.data(), bytes.size()) && ::fsync(fd.get()) == 0;
    ok = (::close(fd.Release()) == 0) && ok;
    // rename swaps the target in one step, so readers see either the old content or the new one,
    // never a partial file. On any failure the temporary file is removed.
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncDirectory(ParentOf(path));
    return true;
}

bool PosixFileSystem::RenameFile(const std::string& from, const std::string& to) {
    // RENAME_NOREPLACE fails when `to` already exists, so an existing file is never overwritten.
    int result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    // File systems without the no-replace flag (FAT on a removable drive)
    // get a check first; the engine is the only writer of its folders.
    if (result != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
        struct stat st {};
        if (::lstat(to.c_str(), &st) == 0) return false;
        result = ::rename(from.c_str(), to.c_str());
    }
    if (result != 0) return false;
    SyncDirectory(ParentOf(to));
    return true;
}

bool PosixFileSystem::RemoveFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool PosixFileSystem::IsWritableDirectory(const std::string& path) {
    return IsDirectory(path) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

}  // namespace vellum
