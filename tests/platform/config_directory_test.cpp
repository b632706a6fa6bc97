/*
 * Checks how the default config, data and state folders are resolved from an injected environment
 * lookup. An absolute XDG variable wins; an empty or relative one is ignored in favour of the
 * matching folder under HOME. With no variables at all, the home from the password database is
 * used. Every result ends in the vellum folder.
 */
#include "platform/posix/config_directory.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <map>

namespace vellum {
namespace {

EnvironmentLookup Environment(const std::map<std::string, std::string>& variables) {
    // The lookup keeps a reference to the map and returns pointers into it, so the map must
    // outlive every call. nullptr stands for an unset variable.
    return [&variables](const char* name) -> const char* {
        auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

std::optional<std::string> Resolve(const std::map<std::string, std::string>& variables) {
    return DefaultConfigDirectory(Environment(variables));
}

std::optional<std::string> ResolveData(const std::map<std::string, std::string>& variables) {
    return DefaultDataDirectory(Environment(variables));
}

TEST(DefaultConfigDirectory, FollowsTheBaseDirectoryRules) {
    EXPECT_EQ(Resolve({{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/u"}}), "/cfg/vellum");
    EXPECT_EQ(Resolve({{"HOME", "/home/u"}}), "/home/u/.config/vellum");
    // Empty or relative values are ignored.
    EXPECT_EQ(Resolve({{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}}), "/home/u/.config/vellum");
    EXPECT_EQ(Resolve({{"XDG_CONFIG_HOME", "rel"}, {"HOME", "/home/u"}}), "/home/u/.config/vellum");
}

TEST(DefaultDataDirectory, FollowsTheBaseDirectoryRules) {
    EXPECT_EQ(ResolveData({{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}}), "/data/vellum");
    EXPECT_EQ(ResolveData({{"HOME", "/home/u"}}), "/home/u/.local/share/vellum");
    EXPECT_EQ(ResolveData({{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/u"}}), "/home/u/.local/share/vellum");
    // The configuration variable has no say over the data folder.
    EXPECT_EQ(ResolveData({{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/u"}}), "/home/u/.local/share/vellum");
}

TEST(DefaultStateDirectory, FollowsTheBaseDirectoryRules) {
    // The temporary map lives until the end of the full expression, which covers the resolve call.
    EXPECT_EQ(DefaultStateDirectory(Environment({{"XDG_STATE_HOME", "/st"}, {"HOME", "/home/u"}})),
              "/st/vellum");
    EXPECT_EQ(DefaultStateDirectory(Environment({{"XDG_STATE_HOME", "rel"}, {"HOME", "/home/u"}})),
              "/home/u/.local/state/vellum");
}

TEST(DefaultConfigDirectory, FallsBackToThePasswordDatabase) {
    const passwd* entry = ::getpwuid(::getuid());
    // Skipped rather than failed when the database gives no absolute home, since the expected path
    // is built from it.
    if (!entry || !entry->pw_dir || entry->pw_dir[0] != '/')
        GTEST_SKIP() << "this user has no home folder in the password database";
    EXPECT_EQ(Resolve({}), std::string(entry->pw_dir) + "/.config/vellum");
    EXPECT_EQ(ResolveData({}), std::string(entry->pw_dir) + "/.local/share/vellum");
}

}  // namespace
}  // namespace vellum
