/*
 * Works out the per-user folders and the asset folder from environment variables, with fixed
 * fallbacks. The environment is read anew at each call and nothing is cached. FindAssetDir tests
 * its candidates on disk and hands back the ones it listed along with the one it found, which
 * NoAssetsMessage turns into text; AssetDir only picks a path and checks nothing.
 */
#include "engine/core/FileSystemPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

#ifndef EGGSTORM_ASSET_DIR
// A relative fallback, so it is resolved against the working directory.
#define EGGSTORM_ASSET_DIR "assets"
#endif

namespace engine {
namespace {

const char* NonEmptyEnv(const char* name) {
    const char* v = std::getenv(name);
    // A variable set to nothing counts as unset.
    return v && *v ? v : nullptr;
}

std::filesystem::path HomeDir() {
    // The user database serves processes started without HOME; the temporary folder is the last
    // resort.
    if (const char* home = NonEmptyEnv("HOME")) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return std::filesystem::temp_directory_path();
}

}  // namespace

std::filesystem::path DataDir() {
    std::filesystem::path base;
    // Relative values of XDG_DATA_HOME are to be ignored.
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        base = HomeDir() / ".local" / "share";
    }
    std::filesystem::path dir = base / "eggstorm";
    std::error_code ec;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(dir, ec);
    if (ec) LogError("data folder {} cannot be created: {}", dir.string(), ec.message());
    return dir;
}

std::filesystem::path ConfigDir() {
#if defined(__EMSCRIPTEN__)
    // Going through DataDir also creates the folder, unlike the branch below.
    return DataDir();
#else
    if (const char* xdg = NonEmptyEnv("XDG_CONFIG_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "eggstorm";
    return HomeDir() / ".config" / "eggstorm";
#endif
}

std::filesystem::path CacheDir() {
    if (const char* xdg = NonEmptyEnv("XDG_CACHE_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "eggstorm";
    return HomeDir() / ".cache" / "eggstorm";
}

std::filesystem::path AssetDir() {
    if (const char* env = NonEmptyEnv("EGGSTORM_ASSETS")) return env;
    return EGGSTORM_ASSET_DIR;
}

AssetSearch FindAssetDir(const std::filesystem::path& programDir) {
    AssetSearch search;
    if (const char* env = NonEmptyEnv("EGGSTORM_ASSETS")) {
        // An explicit setting is the only candidate, so a wrong one leaves found empty instead of
        // quietly using another folder.
        search.tried.emplace_back(env);
    } else {
        // A program in /usr/bin gives /usr/share/eggstorm. The ".." is removed in the text alone,
        // without looking at the disk.
        if (!programDir.empty())
            search.tried.push_back((programDir / ".." / "share" / "eggstorm").lexically_normal());
        search.tried.emplace_back(EGGSTORM_ASSET_DIR);
    }
    for (const std::filesystem::path& dir : search.tried) {
        std::error_code ec;
        // With the error code a folder that cannot be examined is just no match, and the search
        // goes on.
        if (std::filesystem::is_regular_file(dir / "config" / "game.json", ec)) {
            search.found = dir;
            break;
        }
    }
    return search;
}

std::string NoAssetsMessage(const AssetSearch& search) {
    std::string text = "the game's data (config/game.json and the rest) is in none of these folders:";
    for (const std::filesystem::path& dir : search.tried) text += " " + dir.string() + ";";
    // Each folder was added with a semicolon after it; the last one becomes the full stop.
    text.back() = '.';
    text += " Reinstall Eggstorm, or set EGGSTORM_ASSETS to its data folder.";
    return text;
}

}  // namespace engine
