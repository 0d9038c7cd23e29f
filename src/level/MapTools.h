#pragma once
// Command-line tools for level authors: checking one map file and linting
// the whole campaign folder.

#include <ostream>
#include <set>
#include <string>

#include "level/MapLintRules.h"

namespace game {

// eggstorm --check-map FILE. Writes the parsed waves as JSON (MapToJson) to
// `out`, or {"error": {"line", "reason"}} when the file does not parse, and
// every finding of the linter (checking it as --lint-maps checks a level
// against `rules`) to `err` as "FILE:LINE: reason" or "FILE:LINE: warning:
// ...". Returns 1 on a content error or any problem, else 0 (warnings alone
// keep 0). A file that cannot be read returns 2 with a message on `err`.
int RunCheckMap(const std::string& file, const MapLintRules& rules, std::ostream& out, std::ostream& err);

// eggstorm --lint-maps [DIR]. Checks every MapN.txt of `dir` against `rules`
// and prints one "file:line: problem" (or "file:line: warning: ...") per
// finding, then a summary line. Returns 0 when nothing but warnings was
// found, 1 on any problem, 2 when `dir` is no readable folder. `numbered`:
// the files must run Map1, Map2... without gaps (a folder without a campaign
// list; with one, LintCampaign checks what is played instead).
int RunLintMaps(const std::string& dir, const MapLintRules& rules, std::ostream& out, bool numbered = true);

// eggstorm --lint-maps: the campaign list `root`/campaign.json against the map
// files of `mapsDir` and the points of the level map's path file
// `levelMapPath`. One "FILE:LINE: reason" per listed level without a map
// file, level without a point on the path, map file no level lists, or a list
// that does not parse. Returns the number of problems.
int LintCampaign(const std::string& root, const std::string& mapsDir, const std::string& levelMapPath,
                 std::ostream& out);

// Names of the waypoint paths in `pathsDir`: the stems of its *.json files.
std::set<std::string> ListPathNames(const std::string& pathsDir);

// The rules of the shipped scene, with the path names found in `pathsDir`
// (normally the assets' "paths" folder).
MapLintRules DefaultMapLintRules(const std::string& pathsDir);

}  // namespace game
