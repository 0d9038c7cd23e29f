/*
 * Checks a settings file that players edit by hand: the store may change the line of the key it
 * sets, but keeps their comments, headings and broken lines. Text goes in through the constructor
 * or Parse and comes out through Text or the file itself. A set is written at once unless a write
 * group is open, so the tests compare the bytes on disk after each change, or open a second
 * SettingsFile on the same path.
 */
#include "engine/storage/SettingsFile.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/TempDir.h"

namespace engine {
namespace {

using testing_support::ReadAll;
using testing_support::TempDir;

// The trailing blanks and the missing spaces around one equals sign are there to show which lines
// get rewritten.
constexpr const char* kEdited =
    "# my settings\n"
    "; tuned for the old laptop\n"
    "\n"
    "[display]\n"
    "fullscreen = 1   \n"
    "musicVolume=40\n"
    "language = fr\n";

TEST(SettingsFileTest, ASetRewritesItsLineAndKeepsEveryOtherLineAsWritten) {
    TempDir dir;
    const auto path = dir.Write("settings.ini", kEdited);
    SettingsFile file(path);
    EXPECT_TRUE(file.existed());
    EXPECT_TRUE(file.problems().empty());
    EXPECT_EQ(file.GetInt("fullscreen"), 1);
    EXPECT_EQ(file.GetInt("musicVolume"), 40);
    EXPECT_EQ(file.GetString("language"), "fr");
    EXPECT_EQ(file.GetInt("language", 7), 7) << "not a number: absent to the integer view";

    file.SetInt("musicVolume", 80);
    file.SetString("vsync", "0");
    // The changed line stays in its place but takes the "key = value" form, the untouched line
    // keeps its trailing blanks, and the new key goes to the end.
    EXPECT_EQ(ReadAll(path),
              "# my settings\n"
              "; tuned for the old laptop\n"
              "\n"
              "[display]\n"
              "fullscreen = 1   \n"
              "musicVolume = 80\n"
              "language = fr\n"
              "vsync = 0\n");
    SettingsFile again(path);
    EXPECT_EQ(again.GetInt("musicVolume"), 80);
    EXPECT_EQ(again.GetInt("vsync", 1), 0);
    EXPECT_EQ(again.Text(), ReadAll(path)) << "read back, it writes the same text";

    again.DeleteKey("language");
    // A new object reads the file afresh, so the deletion must have reached the disk.
    EXPECT_FALSE(SettingsFile(path).HasKey("language"));
    EXPECT_NE(ReadAll(path).find("# my settings\n"), std::string::npos);
}

TEST(SettingsFileTest, BrokenLinesAreReportedWithTheirNumberKeptAndIgnored) {
    SettingsFile file;
    // The name passed here is used in the messages; this object was given no path.
    file.Parse("vsync = 1\nthis is not a setting\n= 4\nvsync = 0\r\n", "settings.ini");
    ASSERT_EQ(file.problems().size(), 3u);
    EXPECT_EQ(file.problems()[0], "settings.ini:2: not \"key = value\", ignored: this is not a setting");
    EXPECT_EQ(file.problems()[1], "settings.ini:3: not \"key = value\", ignored: = 4");
    EXPECT_EQ(file.problems()[2], "settings.ini:4: \"vsync\" given again; this line counts");
    EXPECT_EQ(file.GetInt("vsync", 9), 0);
    EXPECT_EQ(file.LineOf("vsync"), 4);
    file.SetInt("vsync", 1);
    EXPECT_EQ(file.Text(), "vsync = 1\nthis is not a setting\n= 4\nvsync = 1\n")
        << "the set rewrites the line that counts; nothing of the player's is dropped";

    // Windows line ends (and stray carriage returns) are written as plain ones, and stay so.
    file.Parse("# note\r\na = 1\r\r\nb=2\r", "settings.ini");
    // Parse replaces what was there before, and the last line gains the line end it lacked.
    EXPECT_EQ(file.Text(), "# note\na = 1\nb=2\n");
    EXPECT_EQ(file.GetInt("a"), 1);
}

TEST(SettingsFileTest, AGroupWritesOnceAndAMissingFileIsMadeWithItsFolder) {
    TempDir dir;
    const auto path = dir / "eggstorm" / "settings.ini";
    SettingsFile file(path);
    EXPECT_FALSE(file.existed());
    {
        const KeyValueWriteGroup once(file);
        file.AddComment("hello");
        file.SetInt("a", 1);
        EXPECT_FALSE(std::filesystem::exists(path)) << "written when the group closes";
    }
    EXPECT_EQ(ReadAll(path), "# hello\na = 1\n");
    EXPECT_TRUE(file.NotSavingReason().empty());
}

TEST(SettingsFileTest, AFileThatCannotBeWrittenKeepsSetsInMemoryAndSaysWhy) {
    TempDir dir;
    // A plain file in the folder's place makes the write fail for any user, root included, which
    // file modes would not.
    dir.Write("blocked", "a file where the folder should be");
    SettingsFile file(dir / "blocked" / "settings.ini");
    file.SetInt("vsync", 0);
    EXPECT_EQ(file.GetInt("vsync", 1), 0);
    EXPECT_NE(file.NotSavingReason().find("cannot be written"), std::string_view::npos);
}

}  // namespace
}  // namespace engine
