#pragma once
// eggstorm --lint-maps: every content file a level author or a sound or effects designer edits,
// checked at once, one line per problem ("FILE: where: reason", or "FILE:LINE: ..." for maps)
// and a summary line per kind of file.

#include <filesystem>
#include <iosfwd>
#include <string>

namespace app {

// Lints the maps of `mapsDir` (empty: the maps of `assets`) and the campaign list of the folder
// above them (its campaign.json against those maps and the level map's path), then the shot patterns, the
// boss table, the sounds and the particle effects of `assets`. Returns 2 when the maps folder is no readable
// folder, 1 on any problem, else 0.
int RunContentLint(const std::filesystem::path& assets, const std::string& mapsDir, std::ostream& out);

}  // namespace app
