/*
 * Checks that ReplaceFile puts new contents only where a regular file or nothing stands, and that
 * writing a replay keeps the same rules. Each case plants something at out or out.tmp beside a
 * bystander file, then the write is tried and the folder inspected. Both tests walk the same
 * table: one reads the returned flag and reason, the other takes a refusal as a ReplayError. The
 * bystander is the target of the planted links, so a change in its text would show that a link was
 * written through.
 */
#include "engine/core/FileWrite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TempDir.h"
#include "engine/replay/ReplayFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// What stands at FILE or FILE.tmp before a write, and what must come of it.
struct WriteCase {
    const char* name;
    std::function<void(const TempDir&)> plant;  // in dir: FILE is "out", a bystander "victim"
    bool written;
    const char* why;  // part of the refusal
};

// The arguments keep create_symlink's order: what the link points to, then where it stands.
void Link(const fs::path& target, const fs::path& at) {
    fs::create_symlink(target, at);
}

// At out.tmp a regular file is taken for a leftover and replaced, while a link or a folder there
// stops the write. At out itself, anything but a regular file or nothing stops it.
const WriteCase kCases[] = {
    {"nothing there", [](const TempDir&) {}, true, ""},
    {"an old file", [](const TempDir& d) { d.Write("out", "old"); }, true, ""},
    {"our leftover FILE.tmp", [](const TempDir& d) { d.Write("out.tmp", "half"); }, true, ""},
    {"a link planted at FILE.tmp", [](const TempDir& d) { Link(d / "victim", d / "out.tmp"); }, false,
     "out.tmp is a symbolic link not ours to remove"},
    {"a dangling link at FILE.tmp", [](const TempDir& d) { Link(d / "nowhere", d / "out.tmp"); }, false,
     "symbolic link"},
    {"a folder at FILE.tmp", [](const TempDir& d) { fs::create_directory(d / "out.tmp"); }, false,
     "a folder not ours"},
    {"FILE a link", [](const TempDir& d) { Link(d / "victim", d / "out"); }, false,
     "is a symbolic link, not a regular file; left as it is"},
    {"FILE a folder", [](const TempDir& d) { fs::create_directory(d / "out"); }, false,
     "is a folder, not a regular file"},
    {"FILE a FIFO", [](const TempDir& d) { ASSERT_EQ(::mkfifo((d / "out").c_str(), 0600), 0); }, false,
     "is a FIFO, not a regular file"},
};

TEST(ReplaceFile, WritesOnlyRegularFilesAndNeverThroughALink) {
    for (const WriteCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("victim", "precious");
        c.plant(dir);
        // Looks at the entry itself. Plain status would follow a link to victim and report a
        // regular file, so a link replaced by a file would go unnoticed below.
        const auto before = fs::symlink_status(dir / "out").type();
        std::string why;
        EXPECT_EQ(ReplaceFile(dir / "out", std::string_view("new"), why), c.written) << why;
        EXPECT_EQ(testing_support::ReadAll(dir / "victim"), "precious") << "a bystander is never written";
        if (c.written) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "out")));
            EXPECT_EQ(testing_support::ReadAll(dir / "out"), "new");
            // With symlink_status a dangling link left at out.tmp would count as existing too.
            EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "out.tmp")));
        } else {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
            EXPECT_EQ(fs::symlink_status(dir / "out").type(), before) << "FILE left as it was";
        }
    }
}

// --record FILE and last.replay go the same way, with the file's name in the message.
TEST(ReplaceFile, AReplayIsWrittenTheSameWay) {
    for (const WriteCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("victim", "precious");
        c.plant(dir);
        // A replay with nothing fed to the encoder and a count of 0 frames, yet complete enough
        // for Load to accept it below.
        const std::vector<uint8_t> bytes =
            ReplayFile::Compose({{"seed", 1}}, ReplayEncoder().Finish(), {{"frames", 0}});
        // Write returns nothing to check, so getting past the call means it was written; a case
        // that should be refused fails on the next line.
        try {
            ReplayFile::Write(dir / "out", bytes);
            EXPECT_TRUE(c.written);
            // EXPECT_NO_THROW catches what Load throws, so a bad read-back is not mistaken for a
            // refusal by the handler below.
            EXPECT_NO_THROW(ReplayFile::Load(dir / "out"));
        } catch (const ReplayError& e) {
            EXPECT_FALSE(c.written) << e.what();
            EXPECT_NE(std::string(e.what()).find("replay " + (dir / "out").string() + ": "),
                      std::string::npos);
            // The reason is the same text ReplaceFile gives, placed behind the replay's name.
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
        EXPECT_EQ(testing_support::ReadAll(dir / "victim"), "precious");
    }
}

}  // namespace
}  // namespace engine
