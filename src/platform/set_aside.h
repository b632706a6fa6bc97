#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/file_system.h"

namespace vellum {

// A player file the engine cannot take as it is (another size, damaged,
// unreadable) is never written over: it is moved beside itself under a name
// that says why and when, for example save0.dat.unreadable-20261214-213000,
// with -2, -3 … after it when that name is taken.
inline std::string SetAsideName(std::string_view path, std::string_view reason, const CalendarTime& when,
                                int attempt = 1) {
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d", when.year, when.month, when.day,
                  when.hour, when.minute, when.second);
    std::string name = std::string(path) + "." + std::string(reason) + stamp;
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name;
}

// The new path of the file, or nothing when it could not be moved: then
// nothing may be written in its place.
inline std::optional<std::string> SetFileAside(FileSystem& files, const std::string& path,
                                               std::string_view reason, const CalendarTime& when) {
    constexpr int kAttempts = 100;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        const std::string target = SetAsideName(path, reason, when, attempt);
        if (files.FileSize(target) || files.IsDirectory(target)) continue;
        if (files.RenameFile(path, target)) return target;
    }
    return std::nullopt;
}

}  // namespace vellum
