/*
 * Filters log lines by one shared threshold and passes those that get through to a spdlog logger
 * with a console sink, a capture sink and, after Log::Init, a rotating file sink. Each sink then
 * applies its own level, so the threshold has to be the lowest level that the console, the file or
 * a live capture wants. A change to the console level, the file level or the list of captures
 * recomputes it under the state's mutex. Captured lines travel from the capture sink through
 * ForwardToCaptures to each registered LogCapture.
 */
#include "engine/core/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

#include "engine/core/FileSystemPaths.h"

namespace engine {
namespace {

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warn:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
        case LogLevel::Off:
            break;
    }
    return spdlog::level::off;
}

// Folds spdlog's finer levels into ours, since code calling spdlog directly may use them: trace
// counts as Debug and critical as Error.
LogLevel FromSpd(spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::trace:
        case spdlog::level::debug:
            return LogLevel::Debug;
        case spdlog::level::info:
            return LogLevel::Info;
        case spdlog::level::warn:
            return LogLevel::Warn;
        case spdlog::level::err:
        case spdlog::level::critical:
            return LogLevel::Error;
        default:
            return LogLevel::Off;
    }
}

constexpr LogLevel kDefaultConsoleLevel = LogLevel::Warn;
// Captures see info and up, whatever the console shows.
constexpr LogLevel kCaptureLevel = LogLevel::Info;

// Hands every line to the live captures.
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    explicit CaptureSink(void (*forward)(LogLevel, std::string_view)) : forward_(forward) {}

  protected:
    // The payload is the bare message, before any pattern adds time and level. The view holds for
    // this call only, so a receiver has to copy the text, as LogCapture::Append does.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        forward_(FromSpd(msg.level), std::string_view(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}

  private:
    void (*forward_)(LogLevel, std::string_view);
};

// The one process-wide state of the engine: a log is a sink of the process (one stderr, one
// file), shared by every world. Made once (thread-safe), then used from any thread: lines go
// through spdlog's locked sinks, the threshold is atomic and `mutex` guards the rest. Only Init
// and Reset change the logger's list of sinks: they belong to set-up, before other threads log.
struct LogState {
    const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::sink> console;
    std::shared_ptr<spdlog::sinks::sink> file;
    std::shared_ptr<CaptureSink> capture;
    std::atomic<LogLevel> threshold{kDefaultConsoleLevel};
    std::mutex mutex;  // guards what follows
    std::vector<LogCapture*> captures;
    LogLevel consoleLevel = kDefaultConsoleLevel;
    LogLevel fileLevel = LogLevel::Off;
    bool hasFile = false;
};

// Declared ahead because State() needs its address while its body needs State().
void ForwardToCaptures(LogLevel level, std::string_view message);

LogState& State() {
    static LogState* state = [] {
        auto* s = new LogState;  // Lives to the end: logging from static destructors stays safe.
        s->console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        s->console->set_level(ToSpd(kDefaultConsoleLevel));
        s->capture = std::make_shared<CaptureSink>(&ForwardToCaptures);
        s->capture->set_level(ToSpd(kCaptureLevel));
        s->logger =
            std::make_shared<spdlog::logger>("eggstorm", spdlog::sinks_init_list{s->console, s->capture});
        // The logger lets debug and up through, leaving the choice to the threshold and to each
        // sink's level; spdlog's trace lines stop here.
        s->logger->set_level(spdlog::level::debug);
        // Lines from info up are flushed at once, so they survive a crash that follows; debug
        // lines may wait in a buffer.
        s->logger->flush_on(spdlog::level::info);
        s->logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
        // Code that calls spdlog directly ends up in the same place.
        spdlog::set_default_logger(s->logger);
        return s;
    }();
    return *state;
}

// With s.mutex held.
void UpdateThreshold(LogState& s) {
    // A missing file counts as Off, the highest value, so it never lowers the result. With the
    // console at Warn (2) and a file at Info (1) the threshold is 1; without the file it is 2, and
    // a live capture brings it back to 1.
    LogLevel t = std::min(s.consoleLevel, s.hasFile ? s.fileLevel : LogLevel::Off);
    if (!s.captures.empty()) t = std::min(t, kCaptureLevel);
    // Relaxed is enough: readers use the level alone and reach no other data through it.
    s.threshold.store(t, std::memory_order_relaxed);
}

// Sets the levels and whether a file is written, and the threshold that follows from them.
void SetLevels(LogState& s, LogLevel console, LogLevel file, bool hasFile) {
    const std::lock_guard lock(s.mutex);
    s.consoleLevel = console;
    s.fileLevel = file;
    s.hasFile = hasFile;
    UpdateThreshold(s);
}

void ForwardToCaptures(LogLevel level, std::string_view message) {
    LogState& s = State();
    // Holding the lock keeps a capture from being destroyed during Append, as its destructor takes
    // the same mutex. For the same reason, code that holds this mutex must not log: a line that
    // reached the capture sink would lock it a second time.
    const std::lock_guard lock(s.mutex);
    for (LogCapture* c : s.captures) c->Append(level, message);
}

}  // namespace

namespace {
// Without a file this does nothing. Both references, the logger's and the state's, have to go
// before the sink can be destroyed and its file closed.
void DropFile(LogState& s) {
    if (!s.file) return;
    std::vector<spdlog::sink_ptr>& sinks = s.logger->sinks();
    s.file->flush();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), s.file), sinks.end());
    s.file.reset();
}
}  // namespace

bool Log::Init(const LogOptions& options) {
    LogState& s = State();
    s.console->set_level(ToSpd(options.consoleLevel));
    // The old file goes first and the levels fall back to console only, so a failed open below
    // leaves a consistent state and a repeated Init never has two file sinks.
    DropFile(s);
    SetLevels(s, options.consoleLevel, LogLevel::Off, false);
    // Asking for no file is not a failure, hence true.
    if (!options.toFile || options.fileLevel == LogLevel::Off) return true;
    const std::filesystem::path file = options.file.empty() ? DataDir() / "eggstorm.log" : options.file;
    try {
        // Size limits below 1024 bytes are raised to it, so 0 becomes 1024.
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            file.string(), std::max<std::size_t>(options.maxFileBytes, 1024), options.maxFiles);
        sink->set_level(ToSpd(options.fileLevel));
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        s.file = sink;
        s.logger->sinks().push_back(sink);
    } catch (const spdlog::spdlog_ex& e) {
        LogWarn("log file {} cannot be opened ({}); logging to stderr only", file.string(), e.what());
        return false;
    }
    // The file counts towards the threshold only now that its sink is attached.
    SetLevels(s, options.consoleLevel, options.fileLevel, true);
    return true;
}

void Log::Reset() {
    LogState& s = State();
    DropFile(s);
    s.console->set_level(ToSpd(kDefaultConsoleLevel));
    SetLevels(s, kDefaultConsoleLevel, LogLevel::Off, false);
}

void Log::SetConsoleLevel(LogLevel level) {
    LogState& s = State();
    s.console->set_level(ToSpd(level));
    const std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
    UpdateThreshold(s);
}

bool Log::Enabled(LogLevel level) {
    // Off is ruled out first because, as the highest value, it would pass any threshold.
    return level != LogLevel::Off && level >= State().threshold.load(std::memory_order_relaxed);
}

double Log::MillisecondsSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - State().started)
        .count();
}

void Log::Write(LogLevel level, std::string_view message) {
    // Checked here too for callers that skip the formatting helpers.
    if (!Enabled(level)) return;
    State().logger->log(ToSpd(level), message);
}

void Log::Flush() {
    State().logger->flush();
}

LogCapture::LogCapture() {
    LogState& s = State();
    const std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
    // The first capture may lower the threshold to Info, so that lines the console ignores are
    // still produced.
    UpdateThreshold(s);
}

LogCapture::~LogCapture() {
    LogState& s = State();
    const std::lock_guard lock(s.mutex);
    // Removal is by address, so captures may end in any order; the threshold can rise again after
    // the last one.
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
    UpdateThreshold(s);
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // Entry i of both vectors belongs to the same line, which is why Append and Clear always
        // change them together.
        if (levels_[i] >= level && lines_[i].find(text) != std::string::npos) return true;
    }
    return false;
}

void LogCapture::Clear() {
    lines_.clear();
    levels_.clear();
}

void LogCapture::Append(LogLevel level, std::string_view message) {
    lines_.emplace_back(message);
    levels_.push_back(level);
}

}  // namespace engine
