/*
 * Checks how ParseCommandLine turns words into Options, and how the log and last replay paths
 * follow from the save option. A local helper builds argc and argv and captures stderr; an empty
 * status means the program goes on, a value is the exit status to leave with. The path tests fill
 * Options by hand and parse nothing.
 */
#include "app/CommandLine.h"

#include "app/ExitStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FileSystemPaths.h"

namespace app {
namespace {

// Parses `args` after the program name; returns the exit status (nothing: go on) and stderr.
std::optional<int> Parse(std::vector<std::string> args, Options& o, std::string& err) {
    // The program name takes argv[0]. It goes in before the pointers are gathered, since an insert
    // can move the strings and leave earlier pointers dangling.
    args.insert(args.begin(), "eggstorm");
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, this function's own copy, so they hold until
    // it returns.
    for (std::string& a : args) argv.push_back(a.data());
    testing::internal::CaptureStderr();
    const std::optional<int> status = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o);
    // Fetching the text also ends the capture; the next call could not start one while this is
    // open.
    err = testing::internal::GetCapturedStderr();
    return status;
}

TEST(CommandLine, BadBoundsAreRejectedWithAShortReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // The bounds are tried just outside and far outside: 4294967296 is one above the largest
    // 32-bit seed, 1e12 is past the frame limit of 1000000000. NaN fails every ordered comparison,
    // so a check written as "not below 0" would not catch it.
    const Case cases[] = {
        {{"--max-game-seconds", "nan"}, "above 0"},   {{"--max-game-seconds", "-1"}, "above 0"},
        {{"--max-game-seconds", "0"}, "above 0"},     {{"--max-game-seconds", "inf"}, "above 0"},
        {{"--frames", "-1"}, "from 0 to 1000000000"}, {{"--frames", "1e12"}, "from 0 to 1000000000"},
        {{"--seed", ""}, "from 0 to 4294967295"},     {{"--seed", "4294967296"}, "from 0 to 4294967295"},
        {{"--seed", "-1"}, "from 0 to 4294967295"},   {{"--level", "0"}, "--level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        Options o;
        std::string err;
        const std::optional<int> status = Parse(c.args, o, err);
        // Stops the test here when parsing went on, because the next line dereferences the status.
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, 2) << "a usage error";
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_NE(err.find(c.args[0]), std::string::npos) << err;
        EXPECT_LT(err.size(), 300u) << err;
    }
}

TEST(CommandLine, UsageErrorsExitWithStatusTwoAndCli11sMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // `--wave 2` stands without a level, so its message must name `--level`, the option that is
    // absent, and not only the one given.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},      {{"--level", "0"}, "--level"},
        {{"--level", "x"}, "--level"}, {{"--screen", "nowhere"}, "--screen"},
        {{"--wave", "2"}, "--level"},  {{"--fullscreen", "--windowed"}, "excludes"},
        {{"extra"}, "extra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        Options o;
        std::string err;
        EXPECT_EQ(Parse(c.args, o, err), std::optional<int>(kExitUsage));
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST(CommandLine, HelpListsEveryExitStatusAndVersionNamesTheRelease) {
    for (const char* flag : {"--help", "--version"}) {
        Options o;
        std::string err;
        // Stdout is captured here and stderr inside Parse; they are separate streams, so the two
        // captures may overlap.
        testing::internal::CaptureStdout();
        const std::optional<int> status = Parse({flag}, o, err);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, std::optional<int>(kExitOk)) << flag;
        if (std::string(flag) == "--help") {
            for (const char* line :
                 {"  0  ok", "  1  refused", "  2  usage", "  3  the save", "  4  a replay"})
                EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
        } else {
            // rfind from position 0 can match only at the start, so this is a prefix test and text
            // may follow the version.
            EXPECT_EQ(out.rfind(std::string("eggstorm ") + EGGSTORM_VERSION, 0), 0u) << out;
        }
    }
}

TEST(CommandLine, FullscreenAndWindowedAreOneOrTheOther) {
    Options o;
    std::string err;
    EXPECT_FALSE(Parse({"--fullscreen"}, o, err).has_value()) << err;
    EXPECT_TRUE(o.fullscreen);
    // Fresh options, so the fullscreen flag set above cannot carry over into the second parse.
    Options both;
    const std::optional<int> status = Parse({"--fullscreen", "--windowed"}, both, err);
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(*status, 0);
}

TEST(CommandLine, TheLogGoesBesideAnotherSave) {
    Options o;
    EXPECT_TRUE(LogFileFor(o).empty()) << "the data folder's own";
    o.save = "/tmp/some/where/play.db";
    EXPECT_EQ(LogFileFor(o), std::filesystem::path("/tmp/some/where/eggstorm.log"));
    // A bare file name has no parent folder, so the current folder stands in for it.
    o.save = "play.db";
    EXPECT_EQ(LogFileFor(o), std::filesystem::current_path() / "eggstorm.log");
}

// The replay takes the save's name without its extension: play.db gives play.last.replay, so two
// saves in one folder do not overwrite each other's replay.
TEST(CommandLine, EachSaveKeepsALastReplayOfItsOwn) {
    Options o;
    EXPECT_EQ(LastReplayFor(o), engine::DataDir() / "last.replay");
    o.save = "/tmp/some/where/play.db";
    EXPECT_EQ(LastReplayFor(o), std::filesystem::path("/tmp/some/where/play.last.replay"));
    o.save = "/tmp/some/where/other.db";
    EXPECT_EQ(LastReplayFor(o), std::filesystem::path("/tmp/some/where/other.last.replay"));
    o.save = "play.db";
    EXPECT_EQ(LastReplayFor(o), std::filesystem::current_path() / "play.last.replay");
}

TEST(CommandLine, GoodBoundsAreKept) {
    Options o;
    std::string err;
    // Zero is the lowest frame count accepted, whereas zero game seconds is refused above.
    EXPECT_FALSE(Parse({"--max-game-seconds", "0.5", "--frames", "0"}, o, err).has_value()) << err;
    EXPECT_FLOAT_EQ(o.maxGameSeconds, 0.5f);
    EXPECT_EQ(o.frames, 0);
}

}  // namespace
}  // namespace app
