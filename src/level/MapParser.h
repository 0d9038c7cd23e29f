#pragma once
// Map file parser: turns the text of one map file into its waves.
//
// The text is cut at every ';' into sections, one wave per section that holds
// at least four characters once trimmed. Inside a section each line starts
// with a key in its first column ("tile=", "type=", ...) or is a grid row
// ("[" cells). docs/map-format.md describes the format for level authors.
//
// Whitespace that is trimmed anywhere in the format: space, tab, LF, CR,
// vertical tab and form feed. Numbers are plain decimals: an optional leading
// '-', digits, and for fractional values at most one '.'; blanks around a
// number are allowed, anything else ("+1", "1e3", "1,000", "", "nan") is a
// content error.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "level/InfoMap.h"

namespace game {

// The waves of one map and the level's boss (-1 = none).
struct ParsedMap {
    std::vector<InfoMap> waves;
    int32_t idBoss = -1;

    bool operator==(const ParsedMap&) const = default;
};

// The first content error of a map text. `line` is 1-based in the whole file.
struct MapError {
    int line = 1;
    std::string reason;
};

// Where a wave's settings were written; 0 = not written. Filled on request
// for tools that report problems by line (the map linter).
struct WaveLines {
    int section = 0;     // first line of the section's trimmed text
    int type = 0;        // last "type=" line
    int meteorLine = 0;  // last "thienthach=" line (the meteor wave)
    int bonus = 0;       // last "bonus=" line
    int path = 0;        // last "path=" line
    // Every "loop=" line whose value is not "true", with that value (looping turns on anyway).
    std::vector<std::pair<int, std::string>> loopOddValues;
    std::vector<int> bossLines;  // every "boss=" line of the section
    std::vector<int> rows;       // one entry per Grid row
    int settings = 0;            // lines read as a key or a row (comments and other lines not counted)
};

struct MapLines {
    std::vector<WaveLines> waves;    // one per parsed wave
    int boss = 0;                    // line of the "boss=" that names the level's boss
    int lastSection = 0;             // first line of the last section of two or more characters
    bool lastSectionIsWave = false;  // that section yielded a wave
};

struct MapParseResult {
    std::variant<ParsedMap, MapError> value;

    bool ok() const { return std::holds_alternative<ParsedMap>(value); }
    const ParsedMap& map() const { return std::get<ParsedMap>(value); }  // only when ok()
    const MapError& error() const { return std::get<MapError>(value); }  // only when !ok()
};

// Texts longer than this are refused (a content error on line 1).
inline constexpr size_t kMaxMapTextBytes = 1024 * 1024;

// Cells one wave may hold; a row that goes past it is a content error.
inline constexpr int32_t kMaxEnemiesPerWave = 500;

// Parses a whole map text. Pure; runs in time linear in the text's size.
// Parsing stops at the first content error. When `lines` is given it receives
// the source lines of the waves (left partly filled after an error).
MapParseResult ParseMap(std::string_view text, MapLines* lines = nullptr);

}  // namespace game
