#include "engine/core/FileSystemPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "engine/core/TempDir.h"

namespace engine {
namespace {

// Sets environment variables for one test and restores them afterwards.
class EnvTest : public ::testing::Test {
  protected:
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
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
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
    Set("EGGSTORM_ASSETS", "");
    EXPECT_EQ(AssetDir(), std::filesystem::path(EGGSTORM_ASSET_DIR));
    Set("EGGSTORM_ASSETS", dir_.path().c_str());
    EXPECT_EQ(AssetDir(), dir_.path());
}

}  // namespace
}  // namespace engine
