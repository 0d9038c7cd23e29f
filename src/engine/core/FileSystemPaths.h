#pragma once
// Where the game keeps per-user data and where it finds its assets.

#include <filesystem>
#include <string>
#include <vector>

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
// The program sets $EGGSTORM_ASSETS at start to the folder FindAssetDir chose.
std::filesystem::path AssetDir();

// Where the game's data was looked for, and the folder found (empty when none holds it).
struct AssetSearch {
    std::filesystem::path found;
    std::vector<std::filesystem::path> tried;
};

// The asset folder as an installed program finds it: $EGGSTORM_ASSETS when set and not empty
// (and then only it), else `programDir`/../share/eggstorm (an installed tree), else the build's
// asset folder. A folder counts when it holds config/game.json.
AssetSearch FindAssetDir(const std::filesystem::path& programDir);

// The line that says no data was found, naming every folder tried.
std::string NoAssetsMessage(const AssetSearch& search);

}  // namespace engine
