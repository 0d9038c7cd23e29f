#pragma once
// The one seeded random generator; ranges read as the game's rules do.

#include <cstdint>
#include <random>

namespace engine {

class Random final {
  public:
    explicit Random(uint32_t seed = 1) : gen_(seed) {}
    void Seed(uint32_t seed) { gen_.seed(seed); }

    // Uniform whole number in [smallest, largest], both included. Swapped bounds are accepted.
    int32_t RandomInt(int32_t smallest, int32_t largest);
    // Uniform float over the closed interval [a, b].
    float RandomFloat(float a, float b);
    // Uniform float in [0, 1].
    float Value01() { return RandomFloat(0.f, 1.f); }

  private:
    std::mt19937 gen_;
};

}  // namespace engine
