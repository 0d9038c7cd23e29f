#include "engine/core/Random.h"

#include <utility>

namespace engine {

int32_t Random::RandomInt(int32_t smallest, int32_t largest) {
    if (smallest > largest) std::swap(smallest, largest);
    // Own mapping rather than std::uniform_int_distribution so a seed gives the same
    // sequence with every standard library.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(largest) - smallest) + 1;
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    do {
        r = Next();
    } while (span != (uint64_t{1} << 32) && r >= limit);
    return static_cast<int32_t>(static_cast<int64_t>(smallest) + static_cast<int64_t>(r % span));
}

float Random::RandomFloat(float a, float b) {
    const double u = static_cast<double>(Next()) / 4294967295.0;  // closed [0, 1]
    return static_cast<float>(a + (static_cast<double>(b) - a) * u);
}

}  // namespace engine
