/*
 * Sends the three log levels through Write, which picks the sink if one is set and stderr
 * otherwise. The sink and the quiet flag are process-wide.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace platform {
namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
bool quietInfo = false;
}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    // A sink receives Info lines even when quiet is set.
    if (CurrentSink()) {
        CurrentSink()(level, message);
        return;
    }
    if (level == LogLevel::Info && quietInfo) return;
    const char* tag = level == LogLevel::Info ? "" : (level == LogLevel::Warning ? "warning: " : "error: ");
    // The explicit length is needed because a string_view may lack a terminating zero.
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
}

void Log::SetSink(Sink sink) { CurrentSink() = std::move(sink); }
void Log::SetQuiet(bool quiet) { quietInfo = quiet; }

}  // namespace platform
