#include "engine/core/FileSystemPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

#ifndef EGGSTORM_ASSET_DIR
#define EGGSTORM_ASSET_DIR "assets"
#endif

namespace engine {
namespace {

const char* NonEmptyEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

std::filesystem::path HomeDir() {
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
    std::filesystem::create_directories(dir, ec);
    if (ec) LogError("data folder {} cannot be created: {}", dir.string(), ec.message());
    return dir;
}

std::filesystem::path ConfigDir() {
#if defined(__EMSCRIPTEN__)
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

}  // namespace engine
