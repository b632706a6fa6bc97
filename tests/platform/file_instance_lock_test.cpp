/*
 * Tests where FileInstanceLock puts its lock file and whether the lock can be held twice. With
 * $XDG_RUNTIME_DIR set, the file sits directly in that folder. Otherwise it goes in a per-uid
 * folder inside a shared temporary folder. The lock passes that folder over for a state folder
 * when it is a symlink, a plain file, open to others or owned by someone else. The fixture gives
 * the lock a lookup into its own environment map and its own folders, so each test controls
 * everything the lock sees. A second lock on the same name then shows whether the first is held.
 */
#include "platform/posix/file_instance_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "support/test_platform.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;

// Locks without $XDG_RUNTIME_DIR, in a shared temporary folder of the test's
// own, where the test plays the other user, and with a home folder of its own.
class FallbackLockTest : public ::testing::Test {
  public:
    // The lambda captures this, so each lookup reads the environment map as it stands at that
    // moment. A name missing from the map reads as unset (nullptr). The fixture's shared folder is
    // passed in place of the system temporary folder.
    FileInstanceLock MakeLock() {
        return FileInstanceLock(
            [this](const char* name) -> const char* {
                auto found = environment.find(name);
                return found == environment.end() ? nullptr : found->second.c_str();
            },
            shared.path());
    }
    // The per-user folder in the shared folder is vellum- followed by the real uid, for example
    // vellum-1000 for uid 1000.
    std::string PrivateFolder() const { return shared.File("vellum-" + std::to_string(::getuid())); }
    // The home fallback, expected when the environment map holds no XDG_STATE_HOME.
    std::string StateFolder() const { return home.File(".local/state/vellum"); }

    test::TempDir shared;
    test::TempDir home;
    // Only HOME is set, so the lookup reports XDG_RUNTIME_DIR and XDG_STATE_HOME as unset and the
    // shared folder is tried first.
    std::map<std::string, std::string> environment{{"HOME", home.path()}};
};

TEST_F(FallbackLockTest, MakesAPrivateFolderAndHoldsTheLockAlone) {
    FileInstanceLock first = MakeLock();
    ASSERT_EQ(first.TryAcquire("TEST"), LockOutcome::Acquired);
    EXPECT_EQ(first.Path(), PrivateFolder() + "/vellum-TEST.lock");
    struct stat st {};
    ASSERT_EQ(::lstat(PrivateFolder().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Only the permission bits are compared; the mask drops the file type.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(fs::exists(StateFolder())) << "the home fallback is made only when needed";
    FileInstanceLock second = MakeLock();
    // The second lock lives in the same process and still gets HeldElsewhere, so two lock objects
    // exclude each other, not just two processes.
    EXPECT_EQ(second.TryAcquire("TEST"), LockOutcome::HeldElsewhere);
    first.Release();
    EXPECT_EQ(second.TryAcquire("TEST"), LockOutcome::Acquired);
}

// What another user can plant in the shared temporary folder before we start.
struct Plant {
    const char* name;
    // Runs before any lock exists. victim is a path in the shared folder that the lock must never
    // create or write through.
    std::function<void(FallbackLockTest&, const std::string& victim)> plant;
};

class PlantedLockTest : public FallbackLockTest, public ::testing::WithParamInterface<Plant> {};

// Each plant costs the move to the home folder, never the lock itself, and
// never a write through the plant.
TEST_P(PlantedLockTest, LockMovesToTheHomeFolder) {
    const std::string victim = shared.File("victim");
    // The plant runs before MakeLock, as another user's files would be there before this program
    // starts.
    GetParam().plant(*this, victim);
    FileInstanceLock first = MakeLock();
    ASSERT_EQ(first.TryAcquire("TEST"), LockOutcome::Acquired);
    EXPECT_EQ(first.Path(), StateFolder() + "/vellum-TEST.lock");
    // A victim that exists and is not a directory could only come from a write through a link. A
    // directory victim is made by the plant itself and must stay empty.
    EXPECT_FALSE(fs::exists(victim) && !fs::is_directory(victim)) << "nothing written through the plant";
    if (fs::is_directory(victim)) {
        EXPECT_TRUE(fs::is_empty(victim));
    }
    FileInstanceLock second = MakeLock();
    EXPECT_EQ(second.TryAcquire("TEST"), LockOutcome::HeldElsewhere);
}

INSTANTIATE_TEST_SUITE_P(Plants, PlantedLockTest,
                         ::testing::Values(Plant{"LinkAsLockFile",
                                                 [](FallbackLockTest& t, const std::string& victim) {
                                                     // The private folder here is genuine. Only the lock
                                                     // file name is a symlink, to a victim that does not
                                                     // yet exist, so following the link would create it.
                                                     ASSERT_EQ(::mkdir(t.PrivateFolder().c_str(), 0700), 0);
                                                     fs::create_symlink(
                                                         victim, t.PrivateFolder() + "/vellum-TEST.lock");
                                                 }},
                                           Plant{"LinkAsFolder",
                                                 [](FallbackLockTest& t, const std::string& victim) {
                                                     // The victim is a real 0700 directory of ours,
                                                     // reached through a symlink that carries the private
                                                     // folder's name. The link itself must not pass as
                                                     // the folder.
                                                     fs::create_directory(victim);
                                                     ::chmod(victim.c_str(), 0700);
                                                     fs::create_directory_symlink(victim, t.PrivateFolder());
                                                 }},
                                           Plant{"FolderOthersMayEnter",
                                                 [](FallbackLockTest& t, const std::string&) {
                                                     // mkdir's mode is masked by the umask, so the folder
                                                     // is made 0700 and opened to everyone with a
                                                     // separate chmod.
                                                     ASSERT_EQ(::mkdir(t.PrivateFolder().c_str(), 0700), 0);
                                                     ::chmod(t.PrivateFolder().c_str(), 0777);
                                                 }},
                                           Plant{"PlainFileAsFolder",
                                                 [](FallbackLockTest& t, const std::string&) {
                                                     // A regular file holds the folder's name.
                                                     std::ofstream(t.PrivateFolder()) << "x";
                                                 }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FallbackLockTest, FolderOwnedBySomeoneElseIsPassedOver) {
    if (::getuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
    ASSERT_EQ(::mkdir(PrivateFolder().c_str(), 0700), 0);
    // The folder has the right mode but an owner and group other than the running user's.
    ASSERT_EQ(::chown(PrivateFolder().c_str(), 65534, 65534), 0);
    FileInstanceLock lock = MakeLock();
    ASSERT_EQ(lock.TryAcquire("TEST"), LockOutcome::Acquired);
    EXPECT_EQ(lock.Path(), StateFolder() + "/vellum-TEST.lock");
}

// Both candidates are refused: the private folder is a symlink, and the state folder is open to
// everyone. The lock must report NoSafePlace rather than pretend another instance holds it.
TEST_F(FallbackLockTest, NoSafeFolderAnywhereIsToldApartFromAnotherInstance) {
    fs::create_directory_symlink(home.path(), PrivateFolder());
    test::TempDir state;
    // Set after the fixture is built but before MakeLock, so the lock looks in this folder instead
    // of under HOME.
    environment["XDG_STATE_HOME"] = state.path();
    fs::create_directory(state.File("vellum"));
    ::chmod(state.File("vellum").c_str(), 0777);
    FileInstanceLock lock = MakeLock();
    EXPECT_EQ(lock.TryAcquire("TEST"), LockOutcome::NoSafePlace);
}

// A shared folder that does not exist proves it is never touched when XDG_RUNTIME_DIR is set. The
// lock file then sits directly in the runtime folder with no vellum-uid folder between.
TEST(RuntimeFolderLock, LivesInTheRuntimeFolder) {
    test::TempDir runtime;
    const std::string folder = runtime.path();
    FileInstanceLock lock(
        [&](const char* name) -> const char* {
            return std::string(name) == "XDG_RUNTIME_DIR" ? folder.c_str() : nullptr;
        },
        "/nonexistent");
    ASSERT_EQ(lock.TryAcquire("TEST"), LockOutcome::Acquired);
    EXPECT_TRUE(fs::is_regular_file(runtime.File("vellum-TEST.lock")));
}

}  // namespace
}  // namespace vellum
