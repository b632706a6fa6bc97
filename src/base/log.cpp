/*
 * Holds one global sink and level; LogMessage forwards only when a sink is set and the level is no
 * more verbose than the maximum, which is Warn by default.
 */
#include "base/log.h"

namespace vellum {
namespace {
LogSink gSink = nullptr;
LogLevel gMaxLevel = LogLevel::Warn;
}  // namespace

void SetLogSink(LogSink sink, LogLevel maxLevel) {
    gSink = sink;
    gMaxLevel = maxLevel;
}

bool LogEnabled(LogLevel level) {
    return gSink != nullptr && level <= gMaxLevel;
}

void LogMessage(LogLevel level, std::string_view message) {
    if (LogEnabled(level)) gSink(level, message);
}

}  // namespace vellum
