#include "base/log.h"

namespace vellum {
namespace {
LogSink gSink = nullptr;
LogLevel gMaxLevel = LogLevel::Warn;
}  // namespace

void setLogSink(LogSink sink, LogLevel maxLevel) {
    gSink = sink;
    gMaxLevel = maxLevel;
}

bool logEnabled(LogLevel level) { return gSink != nullptr && level <= gMaxLevel; }

void logMessage(LogLevel level, std::string_view message) {
    if (logEnabled(level)) gSink(level, message);
}

}  // namespace vellum
