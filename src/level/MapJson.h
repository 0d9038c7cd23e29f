#pragma once
// JSON views of a parsed map, for the map checker and tools.

#include <string>

#include "level/MapParser.h"

namespace game {

// {"countWave": N, "idBoss": B, "waves": [{"Width": .., "Grid": [[{..}]]}, ..]}
// with the record field names as keys, points as [x, y] and numbers as JSON
// numbers (whole-valued floats are written without a fraction). Texts that are
// not valid UTF-8 have their bad bytes replaced. One line, no trailing newline.
std::string MapToJson(const ParsedMap& map);

// {"error": {"line": N, "reason": "..."}}
std::string MapErrorToJson(const MapError& error);

}  // namespace game
