#include "platform/posix/file_instance_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/test_platform.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;

// Locks without $XDG_RUNTIME_DIR, in a shared temporary folder of the test's
// own, where the test plays the other user.
class FallbackLockTest : public ::testing::Test {
  protected:
    FileInstanceLock MakeLock() {
        return FileInstanceLock([](const char*) -> const char* { return nullptr; }, shared.path());
    }
    std::string PrivateFolder() const { return shared.File("vellum-" + std::to_string(::getuid())); }

    test::TempDir shared;
};

TEST_F(FallbackLockTest, MakesAPrivateFolderAndHoldsTheLockAlone) {
    FileInstanceLock first = MakeLock();
    ASSERT_TRUE(first.TryAcquire("TEST"));
    struct stat st {};
    ASSERT_EQ(::lstat(PrivateFolder().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    FileInstanceLock second = MakeLock();
    EXPECT_FALSE(second.TryAcquire("TEST"));
    first.Release();
    EXPECT_TRUE(second.TryAcquire("TEST"));
}

TEST_F(FallbackLockTest, RefusesALinkInPlaceOfTheLockFile) {
    ASSERT_EQ(::mkdir(PrivateFolder().c_str(), 0700), 0);
    const std::string target = shared.File("victim");
    fs::create_symlink(target, PrivateFolder() + "/vellum-TEST.lock");
    FileInstanceLock lock = MakeLock();
    EXPECT_FALSE(lock.TryAcquire("TEST"));
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(FallbackLockTest, RefusesALinkInPlaceOfThePrivateFolder) {
    test::TempDir elsewhere;
    fs::create_directory_symlink(elsewhere.path(), PrivateFolder());
    ::chmod(elsewhere.path().c_str(), 0700);
    FileInstanceLock lock = MakeLock();
    EXPECT_FALSE(lock.TryAcquire("TEST"));
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

TEST_F(FallbackLockTest, RefusesAFolderOthersMayEnter) {
    ASSERT_EQ(::mkdir(PrivateFolder().c_str(), 0700), 0);
    ::chmod(PrivateFolder().c_str(), 0777);
    FileInstanceLock lock = MakeLock();
    EXPECT_FALSE(lock.TryAcquire("TEST"));
}

TEST_F(FallbackLockTest, RefusesAFolderOwnedBySomeoneElse) {
    if (::getuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
    ASSERT_EQ(::mkdir(PrivateFolder().c_str(), 0700), 0);
    ASSERT_EQ(::chown(PrivateFolder().c_str(), 65534, 65534), 0);
    FileInstanceLock lock = MakeLock();
    EXPECT_FALSE(lock.TryAcquire("TEST"));
}

TEST(RuntimeFolderLock, LivesInTheRuntimeFolder) {
    test::TempDir runtime;
    const std::string folder = runtime.path();
    FileInstanceLock lock(
        [&](const char* name) -> const char* {
            return std::string(name) == "XDG_RUNTIME_DIR" ? folder.c_str() : nullptr;
        },
        "/nonexistent");
    ASSERT_TRUE(lock.TryAcquire("TEST"));
    EXPECT_TRUE(fs::is_regular_file(runtime.File("vellum-TEST.lock")));
}

}  // namespace
}  // namespace vellum
