// libFuzzer harness for the map parser: any bytes must parse or fail with a
// line inside the text, and every parsed map must turn into valid JSON.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "level/MapJson.h"
#include "level/MapParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::MapParseResult result = game::ParseMap(text);
    if (!result.ok()) {
        const game::MapError& e = result.error();
        if (e.line < 1 || e.reason.empty()) std::abort();
        (void)nlohmann::json::parse(game::MapErrorToJson(e));
        return 0;
    }
    const game::ParsedMap& map = result.map();
    for (const game::InfoMap& w : map.waves) {
        if (w.Width < 1 || w.namePath.empty() || w.Count < 0) std::abort();
        size_t cells = 0;
        for (const auto& row : w.Grid) {
            for (const game::InfoEnemy& e : row) {
                if (e.Arrow != 1 && e.Arrow != -1) std::abort();
            }
            cells += row.size();
        }
        if (cells != static_cast<size_t>(w.Count)) std::abort();
    }
    const auto json = nlohmann::json::parse(game::MapToJson(map));
    if (json["countWave"].get<size_t>() != map.waves.size()) std::abort();
    return 0;
}
