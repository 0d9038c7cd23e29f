#pragma once
// The engine's log: stderr plus, after Log::Init, a small rotating file in the data folder.
// Before Init (tests, tools) lines go to stderr only, at warn and above; LogCapture sees every
// line from info up either way.
//
// The log is the process's, shared by every world (the engine's one process-wide state). Any
// thread may write lines, change the console level and make or drop captures; Init and Reset
// belong to set-up, before other threads log.

#include <fmt/format.h>

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3, Off = 4 };

struct LogOptions {
    // Empty: DataDir() / "eggstorm.log".
    std::filesystem::path file;
    bool toFile = true;
    LogLevel consoleLevel = LogLevel::Info;
    LogLevel fileLevel = LogLevel::Info;
    // Rotation: the file is rolled over at this size, keeping this many old files.
    std::size_t maxFileBytes = 512 * 1024;
    std::size_t maxFiles = 2;
};

class Log final {
  public:
    Log() = delete;

    // Replaces the sinks: stderr at consoleLevel and, when toFile, the rotating file.
    // A file that cannot be opened leaves stderr only and says so. Returns false then.
    static bool Init(const LogOptions& options);
    // Back to the state before Init: stderr only, warn and above.
    static void Reset();
    static void SetConsoleLevel(LogLevel level);

    // True when a line at this level reaches at least one sink or capture.
    static bool Enabled(LogLevel level);
    // Writes one preformatted line. Prefer the LogInfo/LogWarn/LogError helpers.
    static void Write(LogLevel level, std::string_view message);
    static void Flush();
    // Milliseconds since the log was first used, which is early in start-up (MarkStartup).
    static double MillisecondsSinceStart();
};

namespace log_detail {
template <typename... Args>
void Format(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
    if (!Log::Enabled(level)) return;
    // Short lines stay in the buffer's inline storage.
    fmt::memory_buffer buffer;
    fmt::format_to(std::back_inserter(buffer), format, std::forward<Args>(args)...);
    Log::Write(level, std::string_view(buffer.data(), buffer.size()));
}
}  // namespace log_detail

// fmt-style helpers: LogWarn("map {}: line {}: {}", file, line, reason).
template <typename... Args>
void LogDebug(fmt::format_string<Args...> format, Args&&... args) {
    log_detail::Format(LogLevel::Debug, format, std::forward<Args>(args)...);
}
template <typename... Args>
void LogInfo(fmt::format_string<Args...> format, Args&&... args) {
    log_detail::Format(LogLevel::Info, format, std::forward<Args>(args)...);
}
template <typename... Args>
void LogWarn(fmt::format_string<Args...> format, Args&&... args) {
    log_detail::Format(LogLevel::Warn, format, std::forward<Args>(args)...);
}
template <typename... Args>
void LogError(fmt::format_string<Args...> format, Args&&... args) {
    log_detail::Format(LogLevel::Error, format, std::forward<Args>(args)...);
}

// For tests: while alive, every line from info up is also kept here (message text only,
// without time or level prefix). Captures nest; each live capture sees every line, from any
// thread; read its lines once the threads that log are done.
class LogCapture final {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // Any kept line contains text.
    bool Contains(std::string_view text) const;
    // Any kept line at level or above contains text.
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear();

    // Called by the log for every line while this capture is alive.
    void Append(LogLevel level, std::string_view message);

  private:
    std::vector<std::string> lines_;
    std::vector<LogLevel> levels_;
};

}  // namespace engine
