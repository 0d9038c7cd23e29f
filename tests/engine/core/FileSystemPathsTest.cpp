/*
 * Checks how the data and asset folders are chosen from environment variables, the place of the
 * binary and the folder compiled in as EGGSTORM_ASSET_DIR. The tests change variables through the
 * fixture's Set, which notes the earlier state first, and the fixture's destructor puts that state
 * back. This matters because the environment belongs to the whole process and would otherwise
 * carry over into later tests. Folders that are created or filled lie in a temporary folder of the
 * test's own.
 */
#include "engine/core/FileSystemPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "engine/core/TempDir.h"

namespace engine {
namespace {

// Sets environment variables for one test and restores them afterwards.
class EnvTest : public ::testing::Test {
  protected:
    // Members are destroyed after this body, so saved_ is still whole. An empty optional means the
    // variable did not exist, which differs from one set to "".
    ~EnvTest() override {
        for (auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    void Set(const std::string& name, const char* value) {
        // Only the first Set of a name saves it. The loop over XDG_DATA_HOME sets it three times,
        // and saving again would record the test's own value as the original.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            // Copied into a string at once, as a later setenv may invalidate the pointer from
            // getenv.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            setenv(name.c_str(), value, 1);
        } else {
            unsetenv(name.c_str());
        }
    }

    testing_support::TempDir dir_;
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(EnvTest, DataDirUsesXdgDataHomeAndCreatesIt) {
    Set("XDG_DATA_HOME", (dir_ / "xdg").c_str());
    Set("HOME", (dir_ / "home").c_str());
    EXPECT_EQ(DataDir(), dir_ / "xdg" / "eggstorm");
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "xdg" / "eggstorm"));
}

TEST_F(EnvTest, DataDirFallsBackToHomeWhenXdgIsUnsetEmptyOrRelative) {
    Set("HOME", (dir_ / "home").c_str());
    const auto expected = dir_ / "home" / ".local" / "share" / "eggstorm";
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // deduce.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/data"}) {
        SCOPED_TRACE(xdg ? xdg : "(unset)");
        Set("XDG_DATA_HOME", xdg);
        EXPECT_EQ(DataDir(), expected);
        EXPECT_TRUE(std::filesystem::is_directory(expected));
    }
}

TEST_F(EnvTest, AssetDirIsTheBuildFolderUnlessOverridden) {
    Set("EGGSTORM_ASSETS", nullptr);
    EXPECT_EQ(AssetDir(), std::filesystem::path(EGGSTORM_ASSET_DIR));
    // An empty override counts as unset, not as the current folder.
    Set("EGGSTORM_ASSETS", "");
    EXPECT_EQ(AssetDir(), std::filesystem::path(EGGSTORM_ASSET_DIR));
    Set("EGGSTORM_ASSETS", dir_.path().c_str());
    EXPECT_EQ(AssetDir(), dir_.path());
}

// A data folder as FindAssetDir counts it.
void MakeAssets(const std::filesystem::path& dir) {
    // The folder has to come first: ofstream does not create one, and a failed open would pass
    // unnoticed.
    std::filesystem::create_directories(dir / "config");
    std::ofstream(dir / "config" / "game.json") << "{}";
}

TEST_F(EnvTest, FindAssetDirPrefersTheOverrideThenTheInstalledTreeThenTheBuildsFolder) {
    const std::filesystem::path bin = dir_ / "prefix" / "bin";
    const std::filesystem::path installed = dir_ / "prefix" / "share" / "eggstorm";
    std::filesystem::create_directories(bin);
    Set("EGGSTORM_ASSETS", nullptr);

    AssetSearch s = FindAssetDir(bin);  // nothing installed: the build's folder
    EXPECT_EQ(s.found, std::filesystem::path(EGGSTORM_ASSET_DIR));
    ASSERT_EQ(s.tried.size(), 2u);
    // Worked out from the binary's folder: prefix/bin leads to prefix/share/eggstorm.
    EXPECT_EQ(s.tried[0], installed);

    MakeAssets(installed);
    EXPECT_EQ(FindAssetDir(bin).found, installed);
    // With a trailing slash, parent_path only strips the slash and gives bin again, so the lookup
    // must allow for it.
    EXPECT_EQ(FindAssetDir(bin.string() + "/").found, installed) << "SDL's base path ends in a slash";

    MakeAssets(dir_ / "mine");
    Set("EGGSTORM_ASSETS", (dir_ / "mine").c_str());
    // The installed tree is still there, so this shows the override winning over a usable folder.
    EXPECT_EQ(FindAssetDir(bin).found, dir_ / "mine");
}

TEST_F(EnvTest, FindAssetDirFindsNothingInFoldersWithoutTheDataAndNamesEachOne) {
    // A set override is the only place looked at: a wrong one is not silently passed over.
    std::filesystem::create_directories(dir_ / "empty");
    Set("EGGSTORM_ASSETS", (dir_ / "empty").c_str());
    AssetSearch s = FindAssetDir(dir_ / "bin");
    EXPECT_TRUE(s.found.empty());
    ASSERT_EQ(s.tried.size(), 1u);
    const std::string message = NoAssetsMessage(s);
    EXPECT_NE(message.find((dir_ / "empty").string()), std::string::npos) << message;

    // Filled in by hand to check the joining: a semicolon follows the first folder and a full stop
    // the last.
    s.tried = {dir_ / "one", dir_ / "two"};
    const std::string both = NoAssetsMessage(s);
    EXPECT_NE(both.find((dir_ / "one").string() + ";"), std::string::npos) << both;
    EXPECT_NE(both.find((dir_ / "two").string() + "."), std::string::npos) << both;
    EXPECT_NE(both.find("EGGSTORM_ASSETS"), std::string::npos);
}

}  // namespace
}  // namespace engine
