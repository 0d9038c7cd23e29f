// libFuzzer harness for the tuning parser: any bytes give a record whose tracks fit together
// and whose numbers are all usable, never an exception.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "shell/GameConfig.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::GameConfig c = game::ParseGameConfig(text, "fuzz.json");
    if (c.Health < 1 || c.Rocket < 0 || c.Mana < 0) std::abort();
    // "power" starts at 1: its track has levels 0 and 1 at least, and every level a price.
    if (c.valuePower.size() < 2 || c.pricePower.size() < c.valuePower.size()) std::abort();
    if (c.valueMax.empty() || c.priceMax.size() < c.valueMax.size()) std::abort();
    for (const auto* prices : {&c.pricePower, &c.priceMax})
        for (const int32_t p : *prices)
            if (p < 0) std::abort();
    for (const auto* values : {&c.valuePower, &c.valueMax})
        for (const float v : *values)
            if (!std::isfinite(v)) std::abort();
    return 0;
}
