// docs/making-levels.md: its example pack is tests/levels/example, word for word, and every
// command of its sh blocks runs and succeeds on it with the game itself (a command that would
// open a window runs headless with the bot, for a bounded time).

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/TempDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kTests = EGGSTORM_TEST_DIR;

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// The lines of every ```sh block, in order.
std::vector<std::string> ShellCommands(const std::string& guide) {
    std::vector<std::string> out;
    std::istringstream in(guide);
    bool inShell = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("```", 0) == 0) {
            inShell = !inShell && line == "```sh";
            continue;
        }
        if (inShell && !line.empty()) out.push_back(line);
    }
    return out;
}

std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

TEST(MakingLevelsGuide, ShowsTheExamplePackAndEveryCommandWorksOnIt) {
    const std::string guide = testing_support::ReadAll(kTests.parent_path() / "docs" / "making-levels.md");
    const fs::path example = kTests / "levels" / "example";
    for (const char* file : {"campaign.json", "Maps/Map1.txt", "Maps/Map2.txt", "bosses.json",
                             "shots/ExampleRest.json", "shots/ExampleTravel.json"})
        EXPECT_NE(guide.find(Trimmed(testing_support::ReadAll(example / file))), std::string::npos)
            << file << " is shown as it is";

    testing_support::TempDir tmp;
    fs::create_directories(tmp / "work");
    fs::copy(example, tmp / "work" / "mypack", fs::copy_options::recursive);
    // "eggstorm" on the PATH: the game, headless with the bot where the guide opens a window.
    tmp.Write("bin/eggstorm",
              "#!/bin/sh\n"
              "case \" $* \" in *\" --headless \"*|*\" --check-map \"*|*\" --lint-maps \"*) exec " +
                  Quoted(EGGSTORM_BINARY) +
                  " \"$@\";; esac\n"
                  "exec " +
                  Quoted(EGGSTORM_BINARY) +
                  " --headless --autoplay --invincible --seed 1 --max-game-seconds 30 \"$@\"\n");
    fs::permissions(tmp / "bin" / "eggstorm", fs::perms::owner_all);

    const std::vector<std::string> commands = ShellCommands(guide);
    ASSERT_GE(commands.size(), 8u) << "the guide's sh blocks";
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const fs::path log = tmp / "last.log";
        const std::string script = "cd " + Quoted(tmp / "work") + " && env PATH=" + Quoted(tmp / "bin") +
                                   ":\"$PATH\" HOME=" + Quoted(tmp / "home") +
                                   " XDG_DATA_HOME=" + Quoted(tmp / "data") +
                                   " XDG_CACHE_HOME=" + Quoted(tmp / "cache") + " EGGSTORM_ASSETS= sh -c " +
                                   Quoted(command) + " >" + Quoted(log) + " 2>&1";
        const int status = std::system(script.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit " << WEXITSTATUS(status) << ":\n"
                                                                   << testing_support::ReadAll(log);
    }
    EXPECT_TRUE(fs::is_regular_file(tmp / "data" / "eggstorm" / "levels" / "mypack" / "campaign.json"));
    EXPECT_TRUE(fs::is_regular_file(tmp / "work" / "mypack.tar.gz"));
}

}  // namespace
