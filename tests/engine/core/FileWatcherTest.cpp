// FileWatcher: a look names exactly the files that changed since the last one: written,
// saved by renaming a new file over them, appeared or removed.

#include "engine/core/FileWatcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/core/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Files = std::vector<fs::path>;

TEST(FileWatcher, NamesEachChangedFileOnce) {
    testing_support::TempDir dir;
    const fs::path a = dir.Write("a.txt", "one");
    const fs::path b = dir / "sub" / "b.txt";  // not there yet; its folder neither
    const fs::path c = dir.Write("c.txt", "same");
    FileWatcher watch;
#if defined(__linux__)
    EXPECT_TRUE(watch.notified());
#endif
    for (const fs::path& f : {a, b, c}) watch.Watch(f);
    watch.Watch(a);
    EXPECT_EQ(watch.size(), 3u);
    EXPECT_EQ(watch.Changed(), Files{});

    dir.Write("a.txt", "two!");
    EXPECT_EQ(watch.Changed(), Files{a});
    EXPECT_EQ(watch.Changed(), Files{}) << "told once";

    // Saved the way many editors save: a new file renamed over the old one.
    dir.Write("a.tmp", "three");
    fs::rename(dir / "a.tmp", a);
    EXPECT_EQ(watch.Changed(), Files{a});

    dir.Write("sub/b.txt", "new");
    EXPECT_EQ(watch.Changed(), Files{b});
    fs::remove(a);
    EXPECT_EQ(watch.Changed(), Files{a});
    dir.Write("unwatched.txt", "x");
    EXPECT_EQ(watch.Changed(), Files{});
#if defined(__linux__)
    EXPECT_TRUE(watch.notified()) << "a folder that is not there does not turn notification off";
#endif
}

}  // namespace
}  // namespace engine
