#include "platform/posix/posix_file_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/test_platform.h"

namespace vellum {
namespace {

std::string AsText(const std::optional<std::vector<std::uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<nothing>";
}

TEST(ReadStream, ReadsRegularFilesDevicesAndPipes) {
    PosixFileSystem files;
    test::TempDir dir;
    test::WriteText(dir.File("script.txt"), "100 click 1 2\n");
    EXPECT_EQ(AsText(files.ReadStream(dir.File("script.txt"))), "100 click 1 2\n");
    EXPECT_EQ(AsText(files.ReadStream("/dev/null")), "");

    // A pipe by its /dev/fd name, as a process substitution hands it over;
    // more than one read's worth, so the whole stream is taken.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string text(40000, 'x');
    ASSERT_EQ(::write(fds[1], text.data(), text.size()), ssize_t(text.size()));
    ::close(fds[1]);
    EXPECT_EQ(AsText(files.ReadStream("/dev/fd/" + std::to_string(fds[0]))), text);
    ::close(fds[0]);
}

TEST(ReadStream, RefusesFoldersAndMissingFiles) {
    PosixFileSystem files;
    test::TempDir dir;
    EXPECT_FALSE(files.ReadStream(dir.path()));
    EXPECT_FALSE(files.ReadStream(dir.File("missing")));
}

}  // namespace
}  // namespace vellum
