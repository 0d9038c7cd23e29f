#pragma once
// Command-line tools for level authors: checking one map file and linting
// the whole campaign folder.

#include <ostream>
#include <set>
#include <string>

#include "level/MapLintRules.h"

namespace game {

// eggstorm --check-map FILE. Checks the file as --lint-maps checks a level
// against `rules` and writes the parsed waves as JSON (MapToJson) to `out` and
// returns 0; the linter's warnings go to `err` as "FILE:LINE: warning: ...".
// On a content error or any problem the linter finds, writes the first as
// {"error": {"line", "reason"}} to `out`, each as "FILE:LINE: reason" to `err`
// and returns 1. A file that cannot be read returns 2 with a message on `err`.
int RunCheckMap(const std::string& file, const MapLintRules& rules, std::ostream& out, std::ostream& err);

// eggstorm --lint-maps [DIR]. Checks every MapN.txt of `dir` against `rules`
// and prints one "file:line: problem" (or "file:line: warning: ...") per
// finding, then a summary line. Returns 0 when nothing but warnings was
// found, 1 on any problem, 2 when `dir` is no readable folder.
int RunLintMaps(const std::string& dir, const MapLintRules& rules, std::ostream& out);

// Names of the waypoint paths in `pathsDir`: the stems of its *.json files.
std::set<std::string> ListPathNames(const std::string& pathsDir);

// The rules of the shipped scene, with the path names found in `pathsDir`
// (normally the assets' "paths" folder).
MapLintRules DefaultMapLintRules(const std::string& pathsDir);

}  // namespace game
