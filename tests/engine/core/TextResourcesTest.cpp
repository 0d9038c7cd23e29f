/*
 * Loads text by paths relative to an asset folder built afresh for each test, with files and links
 * that also lie outside it. A successful load yields the text; a failed one yields nullopt and a
 * log line, which the tests catch with a LogCapture created before the call.
 */
#include "engine/core/TextResources.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TempDir.h"

namespace engine {
namespace {

class TextResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_.Write("assets/Maps/Map3.txt", "wave=1\n");
        // Starts with the three bytes of a UTF-8 byte-order mark, which must not reach the caller.
        dir_.Write("assets/Tut.txt", "\xEF\xBB\xBFTip one\nTip two\n");
        dir_.Write("assets/config/notes", "bare");
        dir_.Write("assets/both.txt", "with extension");
        dir_.Write("assets/both", "without");
        dir_.Write("secret.txt", "outside");
        // Neither link has ".." in its path, so only resolving it shows that it leads out of the
        // asset folder. The second points back at the temporary folder itself, which makes
        // up/secret reach secret.txt.
        std::filesystem::create_symlink(dir_ / "secret.txt", dir_ / "assets" / "escape.txt");
        std::filesystem::create_directory_symlink(dir_.path(), dir_ / "assets" / "up");
    }

    testing_support::TempDir dir_;
    // Must follow dir_, which it is built from. It is constructed before SetUp runs, so the asset
    // folder does not exist yet at that moment.
    TextResources resources_{dir_ / "assets"};
};

TEST_F(TextResourcesTest, ReadsByPathTryingTxtFirst) {
    EXPECT_EQ(resources_.LoadText("Maps/Map3"), "wave=1\n");
    EXPECT_EQ(resources_.LoadText("Maps/Map3.txt"), "wave=1\n");
    EXPECT_EQ(resources_.LoadText("Tut"), "Tip one\nTip two\n");  // byte-order mark dropped
    EXPECT_EQ(resources_.LoadText("config/notes"), "bare");
    EXPECT_EQ(resources_.LoadText("both"), "with extension");
}

TEST_F(TextResourcesTest, RootGivenWithTrailingSlashOrDotsWorksToo) {
    TextResources slash(dir_.path().string() + "/assets/");
    EXPECT_EQ(slash.LoadText("Maps/Map3"), "wave=1\n");
    TextResources dotted(dir_ / "assets" / "Maps" / "..");
    EXPECT_EQ(dotted.LoadText("Maps/Map3"), "wave=1\n");
}

TEST_F(TextResourcesTest, AFileOverTheLimitIsRefusedBeforeItIsRead) {
    // 100 MB that take no disk: read whole, they would take 100 MB of memory.
    const std::filesystem::path big = dir_.Write("assets/Maps/Map4.txt", "tile=a\n");
    std::filesystem::resize_file(big, 100'000'000);
    LogCapture capture;
    EXPECT_EQ(resources_.LoadText("Maps/Map4", 1024 * 1024), std::nullopt);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, big.string()));
    EXPECT_TRUE(capture.Contains("100000000 bytes, more than the 1048576 allowed"));
    // The text is six characters and a newline, seven bytes, so a file of exactly the allowed size
    // still loads.
    EXPECT_EQ(resources_.LoadText("Maps/Map3", 7), "wave=1\n");  // exactly the limit is fine
}

TEST_F(TextResourcesTest, MissingFileIsNulloptWithALogLine) {
    // Maps exists but is a folder, so it counts as missing just like the two paths that lead
    // nowhere.
    for (const char* path : {"Maps/Map99", "Maps", "nothing/here"}) {
        SCOPED_TRACE(path);
        LogCapture capture;
        EXPECT_EQ(resources_.LoadText(path), std::nullopt);
        EXPECT_TRUE(capture.Contains(path));
    }
}

TEST_F(TextResourcesTest, PathsThatCouldLeaveTheAssetFolderAreRefused) {
    struct Case {
        std::string path;
        std::string logged;  // what the error names
    };
    // Maps/../Tut would stay inside the folder but is refused as well, because it contains "..".
    // The path with a null byte needs its explicit length of 14, that is 9 + 1 + 4; without it the
    // string would end at Map3. The log shows that byte as \x00.
    const Case cases[] = {
        {"", "empty"},
        {(dir_ / "assets" / "Tut").string(), "absolute"},
        {"/etc/passwd", "/etc/passwd"},
        {"../secret", "../secret"},
        {"Maps/../../secret", "Maps/../../secret"},
        {"Maps/../Tut", "Maps/../Tut"},
        {"..", ".."},
        {"Maps\\Map3", "backslash"},
        {std::string("Maps/Map3\0.png", 14), "Maps/Map3\\x00.png"},
        {"escape", "outside"},
        {"up/secret", "outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture capture;
        EXPECT_EQ(resources_.LoadText(c.path), std::nullopt);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.logged));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "refused"));
    }
}

}  // namespace
}  // namespace engine
