#pragma once
// Diagnostic log lines; they go to stderr (stdout belongs to the report lines).
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
    // Tests read the game's log lines through a sink; an empty sink restores stderr.
    static void SetSink(Sink sink);
    static void SetQuiet(bool quiet);  // drop Info lines (benchmarks, soak runs)
};

}  // namespace platform
