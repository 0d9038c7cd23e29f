// The content fingerprint: a skipped file of a folder counts as absent, wherever it sorts, and
// only the path named is skipped.

#include "engine/core/ContentHash.h"

#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/TempDir.h"

namespace engine {
namespace {

TEST(ContentHash, ASkippedFileCountsAsAbsent) {
    testing_support::TempDir with, without;
    for (auto* dir : {&with, &without}) {
        dir->Write("a.json", "1");
        dir->Write("m.json", "2");
        dir->Write("sub/m.json", "3");
    }
    with.Write("b.json", "skipped");
    with.Write("z.json", "skipped too");
    constexpr std::string_view kSkip[] = {"b.json", "z.json"};
    EXPECT_EQ(HashContent(with.path(), kSkip), HashContent(without.path()));
    EXPECT_NE(HashContent(with.path()), HashContent(without.path()));

    constexpr std::string_view kTop[] = {"m.json"};
    EXPECT_NE(HashContent(without.path(), kTop), HashContent(without.path()));
    without.Write("sub/m.json", "changed");
    EXPECT_NE(HashContent(without.path(), kTop), HashContent(with.path(), kTop)) << "sub/m.json still counts";

    testing_support::TempDir only;
    only.Write("b.json", "x");
    EXPECT_EQ(HashContent(only.path(), kSkip), "none");
}

}  // namespace
}  // namespace engine
