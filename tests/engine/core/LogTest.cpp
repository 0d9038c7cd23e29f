/*
 * Exercises the static Log interface by sending lines through the level functions and reading them
 * back from LogCapture objects or from a file in a temporary folder. Log state is shared by the
 * whole process, so the fixture resets it after each of its tests. A capture hears lines only
 * while it is in scope, and its mere presence turns the info level on. File tests follow a fixed
 * order: Init, write, Flush, Reset, then read the file. The last test adds threads to check that
 * lines are neither lost nor reordered.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/TempDir.h"

namespace engine {
namespace {

using testing_support::ReadAll;

// Puts the log back to its test state whatever a test did.
class LogTest : public ::testing::Test {
  protected:
    void TearDown() override { Log::Reset(); }
    testing_support::TempDir dir_;
};

TEST_F(LogTest, CaptureSeesFormattedLinesOfEveryLevelFromInfo) {
    LogCapture capture;
    LogDebug("debug {}", 0);
    LogInfo("wave {} of {}", 3, 12);
    LogWarn("map {}: line {}: {}", "Maps/Map3", 7, "bad cell");
    LogError("boss {} missing", "Boss2");

    // Four lines were sent but the debug one is dropped, which leaves three. The assertion is
    // fatal because the next line indexes element 0.
    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_EQ(capture.lines()[0], "wave 3 of 12");
    EXPECT_TRUE(capture.Contains("Maps/Map3: line 7: bad cell"));
    EXPECT_FALSE(capture.Contains("debug"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warn, "bad cell"));
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "bad cell"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Boss2"));
}

TEST_F(LogTest, CapturesNestAndStopAtScopeExit) {
    LogCapture outer;
    {
        LogCapture inner;
        LogInfo("both");
        EXPECT_TRUE(inner.Contains("both"));
    }
    LogInfo("outer only");
    EXPECT_TRUE(outer.Contains("both"));
    EXPECT_TRUE(outer.Contains("outer only"));
    outer.Clear();
    EXPECT_TRUE(outer.lines().empty());
}

TEST_F(LogTest, InfoIsSkippedWithoutCaptureOrFileButWarnStillGoesOut) {
    // Nothing listens for info before Init: the line is not even formatted.
    EXPECT_FALSE(Log::Enabled(LogLevel::Info));
    // Warnings are enabled with neither a file nor a capture, while info needs a listener;
    // creating the capture below is what switches info on.
    EXPECT_TRUE(Log::Enabled(LogLevel::Warn));
    LogCapture capture;
    EXPECT_TRUE(Log::Enabled(LogLevel::Info));
}

TEST_F(LogTest, InitWritesToTheFileUntilReset) {
    const auto file = dir_ / "logs" / "eggstorm.log";
    LogOptions options;
    options.file = file;
    // With the console off and no capture, the file is the only place left for the lines.
    options.consoleLevel = LogLevel::Off;
    ASSERT_TRUE(Log::Init(options));
    LogInfo("Show gameplay");
    Log::Flush();
    Log::Reset();
    // Sent after Reset has let go of the file, so it must not show up in the text read below.
    LogWarn("after reset");
    const std::string text = ReadAll(file);
    EXPECT_NE(text.find("Show gameplay"), std::string::npos);
    EXPECT_NE(text.find("[info]"), std::string::npos);
    EXPECT_EQ(text.find("after reset"), std::string::npos);
}

TEST_F(LogTest, FileRotatesAndStaysSmall) {
    const auto file = dir_ / "eggstorm.log";
    LogOptions options;
    options.file = file;
    options.consoleLevel = LogLevel::Off;
    options.maxFileBytes = 4096;
    options.maxFiles = 1;
    ASSERT_TRUE(Log::Init(options));
    const std::string filler(100, 'x');
    // Each line is over 100 characters, so 200 of them exceed 20,000 bytes. Against a limit of
    // 4096 this forces several rotations, enough to prove that a second old file is not kept.
    for (int i = 0; i < 200; ++i) LogInfo("line {} {}", i, filler);
    Log::Flush();
    Log::Reset();
    EXPECT_LE(std::filesystem::file_size(file), 4096u);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "eggstorm.1.log"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "eggstorm.2.log"));
    EXPECT_NE(ReadAll(file).find("line 199"), std::string::npos);
}

TEST_F(LogTest, UnopenableFileFallsBackToStderrAndSaysSo) {
    // A regular file stands where the log's parent folder should be, so the folder cannot be
    // created and Init has to fail.
    const auto blocker = dir_.Write("plain-file", "not a folder");
    LogOptions options;
    options.file = blocker / "eggstorm.log";
    options.consoleLevel = LogLevel::Off;
    LogCapture capture;
    EXPECT_FALSE(Log::Init(options));
    EXPECT_TRUE(capture.Contains(LogLevel::Warn, (blocker / "eggstorm.log").string()));
    LogError("still logging");
    EXPECT_TRUE(capture.Contains("still logging"));
}

TEST(LogThreads, FourThreadsWriteWhileCapturesComeAndGo) {
    // Worlds on four threads log at once while a fifth makes and drops captures: every line
    // reaches the capture that lives throughout, once and in its thread's order.
    constexpr int kThreads = 4, kLines = 300;
    LogCapture all;
    std::atomic<bool> writing{true};
    std::thread churn([&] {
        while (writing.load()) LogCapture brief;
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            for (int k = 0; k < kLines; ++k) LogInfo("thread {} line {}", t, k);
        });
    // The writers are joined before the flag is cleared, so captures keep coming and going during
    // the writing. Both joins come before lines() is read, so no thread is still adding to it.
    for (auto& w : writers) w.join();
    writing = false;
    churn.join();

    ASSERT_EQ(all.lines().size(), static_cast<size_t>(kThreads * kLines));
    std::vector<int> next(kThreads, 0);
    for (const std::string& line : all.lines()) {
        int t = -1, k = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d", &t, &k), 2) << line;
        ASSERT_TRUE(t >= 0 && t < kThreads) << line;
        EXPECT_EQ(k, next[static_cast<size_t>(t)]++) << line;
    }
}

}  // namespace
}  // namespace engine
