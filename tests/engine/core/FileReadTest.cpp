/*
 * Runs ReadWholeFile over a table of paths, each built in a fresh temporary folder, and JsonDepth
 * over short texts. A read case carries a function that makes the file and returns its path, the
 * arguments for the call and the expected outcome. One loop puts every case through the same call
 * and compares the failure code together with the text or the reason. The table holds functions
 * rather than paths, since the folder exists only once the loop has made it.
 */
#include "engine/core/FileRead.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/JsonDepth.h"
#include "engine/core/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// One file as the game may meet it, how it is read and what comes of it.
struct ReadCase {
    const char* name;
    std::function<fs::path(const testing_support::TempDir&)> make;
    // Inclusive: with 2, the two bytes of "{}" are read and the three of "{ }" are refused.
    std::uintmax_t maxBytes;
    FileLinks links;
    FileReadFailure failure;
    const char* why;  // part of the reason, or the text read when it succeeds
};

// A plain open of a FIFO for reading waits for a writer, so a reader that did that would hang here
// rather than fail.
fs::path Fifo(const testing_support::TempDir& dir) {
    const fs::path p = dir / "fifo";
    EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
    return p;
}

// The target need not exist, which is how the dangling case is made.
fs::path LinkTo(const testing_support::TempDir& dir, const fs::path& target) {
    const fs::path p = dir / "link";
    fs::create_symlink(target, p);
    return p;
}

const ReadCase kCases[] = {
    {"regular", [](const auto& d) { return d.Write("a.json", "{}"); }, 2, FileLinks::Follow,
     FileReadFailure::None, "{}"},
    {"empty", [](const auto& d) { return d.Write("a.json", ""); }, 2, FileLinks::Follow,
     FileReadFailure::None, ""},
    {"missing", [](const auto& d) { return d / "none"; }, 2, FileLinks::Follow, FileReadFailure::Missing,
     "No such file"},
    {"one byte too many", [](const auto& d) { return d.Write("a.json", "{ }"); }, 2, FileLinks::Follow,
     FileReadFailure::TooLarge, "3 bytes, more than the 2 allowed"},
    {"folder", [](const auto& d) { return d.path(); }, 2, FileLinks::Follow, FileReadFailure::NotRegular,
     "not a regular file (a folder)"},
    {"FIFO without a writer", Fifo, 2, FileLinks::Follow, FileReadFailure::NotRegular,
     "not a regular file (a FIFO)"},
    {"/dev/zero", [](const auto&) { return fs::path("/dev/zero"); }, 2, FileLinks::Follow,
     FileReadFailure::NotRegular, "not a regular file (a character device)"},
    {"link to /dev/zero", [](const auto& d) { return LinkTo(d, "/dev/zero"); }, 2, FileLinks::Follow,
     FileReadFailure::NotRegular, "a character device"},
    {"link followed", [](const auto& d) { return LinkTo(d, d.Write("a.json", "[]")); }, 2, FileLinks::Follow,
     FileReadFailure::None, "[]"},
    {"link refused", [](const auto& d) { return LinkTo(d, d.Write("a.json", "[]")); }, 2, FileLinks::Refuse,
     FileReadFailure::NotRegular, "symbolic link"},
    {"dangling link refused", [](const auto& d) { return LinkTo(d, d / "gone"); }, 2, FileLinks::Refuse,
     FileReadFailure::NotRegular, "symbolic link"},
};

TEST(ReadWholeFile, ReadsOnlyRegularFilesWithinTheBound) {
    for (const ReadCase& c : kCases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const fs::path file = c.make(dir);
        std::string why;
        // Starts at a value no case expects, so a call that leaves it unset fails even where the
        // read succeeds.
        FileReadFailure failure = FileReadFailure::Unreadable;
        const auto text = ReadWholeFile(file, c.maxBytes, why, c.links, &failure);
        EXPECT_EQ(failure, c.failure);
        if (c.failure == FileReadFailure::None) {
            // ASSERT, because the next line dereferences the optional.
            ASSERT_TRUE(text.has_value()) << why;
            EXPECT_EQ(*text, c.why);
        } else {
            EXPECT_FALSE(text.has_value());
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
}

// The result is the deepest nesting reached, and brackets need not match: "[[[" gives 3 unclosed
// and "]]]" stays at 0. In the fifth text the escaped quote does not end the string, so the two
// brackets after it are not counted and the depth is 1.
TEST(JsonDepth, CountsNestingOutsideStrings) {
    const struct {
        const char* text;
        std::size_t depth;
    } cases[] = {
        {"1", 0},   {"[]", 1},  {"{\"a\": [[1], {}]}", 3}, {"\"[[[[\"", 0}, {"[\"\\\"[[\"]", 1},
        {"]]]", 0}, {"[[[", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonDepth(c.text), c.depth) << c.text;
    // A counter that called itself once per level could run out of stack here.
    EXPECT_EQ(JsonDepth(std::string(100000, '[')), 100000u);
}

}  // namespace
}  // namespace engine
