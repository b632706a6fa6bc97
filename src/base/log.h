#pragma once
#include <string>
#include <string_view>

namespace vellum {

enum class LogLevel { Error = 0, Warn = 1, Info = 2, Debug = 3 };

// Content failures stay silent in play but are told here. The program entry
// installs a sink (stderr) and a level; without one nothing is written.
using LogSink = void (*)(LogLevel level, std::string_view message);
void SetLogSink(LogSink sink, LogLevel maxLevel);
bool LogEnabled(LogLevel level);
void LogMessage(LogLevel level, std::string_view message);

inline void LogError(std::string_view m) {
    LogMessage(LogLevel::Error, m);
}
inline void LogWarn(std::string_view m) {
    LogMessage(LogLevel::Warn, m);
}
inline void LogInfo(std::string_view m) {
    LogMessage(LogLevel::Info, m);
}
inline void LogDebug(std::string_view m) {
    LogMessage(LogLevel::Debug, m);
}

}  // namespace vellum
