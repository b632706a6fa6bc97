#pragma once
#include <string>
#include <string_view>

namespace vellum {

enum class LogLevel { Error = 0, Warn = 1, Info = 2, Debug = 3 };

// Content failures stay silent in play but are told here. The program entry
// installs a sink (stderr) and a level; without one nothing is written.
using LogSink = void (*)(LogLevel level, std::string_view message);
void setLogSink(LogSink sink, LogLevel maxLevel);
bool logEnabled(LogLevel level);
void logMessage(LogLevel level, std::string_view message);

inline void logError(std::string_view m) { logMessage(LogLevel::Error, m); }
inline void logWarn(std::string_view m) { logMessage(LogLevel::Warn, m); }
inline void logInfo(std::string_view m) { logMessage(LogLevel::Info, m); }
inline void logDebug(std::string_view m) { logMessage(LogLevel::Debug, m); }

}  // namespace vellum
