#pragma once
// Where the game keeps per-user data and where it finds its assets.

#include <filesystem>

namespace engine {

// $XDG_DATA_HOME/eggstorm, or ~/.local/share/eggstorm; created on first use. When it cannot be
// created the path is still returned and the failure logged (writers then fail and say so).
std::filesystem::path DataDir();

// $XDG_CONFIG_HOME/eggstorm, or ~/.config/eggstorm: what a player sets (not created here). In the
// browser the data folder, whose files the page keeps in its storage.
std::filesystem::path ConfigDir();

// $XDG_CACHE_HOME/eggstorm, or ~/.cache/eggstorm: what can be made again (created by its writers).
std::filesystem::path CacheDir();

// $EGGSTORM_ASSETS when set and not empty, else the build's asset folder (EGGSTORM_ASSET_DIR).
std::filesystem::path AssetDir();

}  // namespace engine
