#include "platform/posix/config_directory.h"

#include <gtest/gtest.h>

#include <map>

namespace vellum {
namespace {

std::optional<std::string> Resolve(std::map<std::string, std::string> variables) {
    return DefaultConfigDirectory([&](const char* name) -> const char* {
        auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    });
}

TEST(DefaultConfigDirectory, FollowsTheBaseDirectoryRules) {
    EXPECT_EQ(Resolve({{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/u"}}), "/cfg/vellum");
    EXPECT_EQ(Resolve({{"HOME", "/home/u"}}), "/home/u/.config/vellum");
    // Empty or relative values are ignored.
    EXPECT_EQ(Resolve({{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}}), "/home/u/.config/vellum");
    EXPECT_EQ(Resolve({{"XDG_CONFIG_HOME", "rel"}, {"HOME", "/home/u"}}), "/home/u/.config/vellum");
}

TEST(DefaultConfigDirectory, FallsBackToThePasswordDatabase) {
    auto folder = Resolve({});
    if (folder) {
        EXPECT_EQ(folder->front(), '/');
        EXPECT_TRUE(folder->ends_with("/.config/vellum"));
    }
}

}  // namespace
}  // namespace vellum
