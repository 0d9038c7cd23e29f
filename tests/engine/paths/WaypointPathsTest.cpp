/*
 * Writes small JSON path files into a temporary folder, has a WaypointPaths load them or adds
 * paths to it directly, and checks what Find, Names and the log then give. A bad file or entry
 * costs only itself: it is logged or refused, and the paths already held stay as they were. Each
 * test gets a fresh fixture, so the folder and the path set start empty. The log is captured
 * before the call under test, since the assertions read the lines written while it ran.
 */
#include "engine/paths/WaypointPaths.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TempDir.h"

namespace engine {
namespace {

class WaypointPathsTest : public ::testing::Test {
  protected:
    testing_support::TempDir dir_;
    WaypointPaths paths_;
};

TEST_F(WaypointPathsTest, LoadsGoodFilesAndNamesEveryBadOne) {
    dir_.Write("paths/s.json", R"({"name": "PathS", "closed": false, "points": [[-3, 6], [0, 3], [3, 0]]})");
    dir_.Write("paths/rocket.json",
               R"({"name": "rocket", "closed": true, "points": [[0, 0], [1, 1], [2, 0], [1, -1]]})");
    // With "closed" left out the path counts as open, or its two points would be too few. The
    // third number of [0, 1, 0] is accepted, and the point still compares equal to Vec3(0, 1).
    dir_.Write("paths/noclosed.json", R"({"name": "Plain", "points": [[0, 0], [0, 1, 0]]})");
    dir_.Write("paths/readme.txt", "not a path");
    struct Bad {
        const char* file;
        const char* text;
        const char* reason;  // a word of the logged reason
    };
    // onepoint.json lists two points, but they are equal and count as one, short of the 2 an open
    // path needs. The two distinct points of closedtwo.json would do for an open path, not for a
    // closed one.
    const Bad bad[] = {
        {"syntax.json", R"({"name": "A", "points": [[0, 0], [1, 1]])", "parse error"},
        {"array.json", R"([[0, 0], [1, 1]])", "object"},
        {"noname.json", R"({"points": [[0, 0], [1, 1]]})", "name"},
        {"numname.json", R"({"name": 5, "points": [[0, 0], [1, 1]]})", "name"},
        {"emptyname.json", R"({"name": "", "points": [[0, 0], [1, 1]]})", "empty name"},
        {"nopoints.json", R"({"name": "B"})", "missing"},
        {"pointsobj.json", R"({"name": "C", "points": {"x": 1}})", "array"},
        {"shortpoint.json", R"({"name": "D", "points": [[0, 0], [1]]})", "points[1]"},
        {"textpoint.json", R"({"name": "E", "points": [["0", 0], [1, 1]]})", "points[0]"},
        {"closedtext.json", R"({"name": "F", "closed": "yes", "points": [[0, 0], [1, 1]]})", "closed"},
        {"onepoint.json", R"({"name": "G", "points": [[1, 1], [1, 1]]})", "at least 2"},
        {"closedtwo.json", R"({"name": "H", "closed": true, "points": [[0, 0], [1, 1]]})", "at least 3"},
        {"zdup.json", R"({"name": "PathS", "points": [[0, 0], [1, 1]]})", "already loaded"},
    };
    for (const Bad& b : bad) dir_.Write(std::filesystem::path("paths") / b.file, b.text);

    LogCapture capture;
    EXPECT_EQ(paths_.LoadDirectory(dir_ / "paths"), 3);
    // Byte order of the names, capitals before small letters. The order of the file names would
    // put Plain, from noclosed.json, first.
    EXPECT_EQ(paths_.Names(), (std::vector<std::string>{"PathS", "Plain", "rocket"}));
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.file);
        bool named = false;
        for (const std::string& line : capture.lines()) {
            // File and reason must stand in the same line, so that one file's reason can't pass
            // for another's.
            named |= line.find(b.file) != std::string::npos && line.find(b.reason) != std::string::npos;
        }
        EXPECT_TRUE(named);
    }

    const WaypointPath* s = paths_.Find("PathS");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->StartPoint(), Vec3(-3, 6));  // the first file's PathS, not the duplicate
    EXPECT_FALSE(s->closed());
    ASSERT_NE(paths_.Find("rocket"), nullptr);
    EXPECT_TRUE(paths_.Find("rocket")->closed());
    EXPECT_EQ(paths_.Find("Plain")->SampledPoints().back(), Vec3(0, 1));
}

TEST_F(WaypointPathsTest, FindIsExactAndUnknownNamesGiveNull) {
    paths_.Add("PathS", {{0, 0}, {1, 0}}, false);
    EXPECT_NE(paths_.Find("PathS"), nullptr);
    EXPECT_EQ(paths_.Find("paths"), nullptr);
    EXPECT_EQ(paths_.Find("PathS "), nullptr);
    EXPECT_EQ(paths_.Find(""), nullptr);
}

TEST_F(WaypointPathsTest, AddedPathsKeepTheirAddressAndDuplicatesAreRefused) {
    const WaypointPath* first = paths_.Add("A", {{0, 0}, {1, 0}}, false);
    ASSERT_NE(first, nullptr);
    // Enough additions to make a growing container reallocate; paths held by value in a vector
    // would move and leave first dangling.
    for (int i = 0; i < 50; ++i) paths_.Add("P" + std::to_string(i), {{0, 0}, {1, 1}}, false);
    EXPECT_EQ(paths_.Find("A"), first);

    LogCapture capture;
    EXPECT_EQ(paths_.Add("A", {{5, 5}, {6, 6}}, false), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "\"A\""));
    EXPECT_EQ(paths_.Find("A")->StartPoint(), Vec3(0, 0));
    // A single point makes no path: Add returns null and the name stays unknown.
    EXPECT_EQ(paths_.Add("B", {{1, 1}}, false), nullptr);
    EXPECT_EQ(paths_.Find("B"), nullptr);
}

TEST_F(WaypointPathsTest, MissingFolderIsLoggedAndLoadsNothing) {
    LogCapture capture;
    EXPECT_EQ(paths_.LoadDirectory(dir_ / "no-such-folder"), 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no-such-folder"));
    EXPECT_TRUE(paths_.Names().empty());
}

}  // namespace
}  // namespace engine
