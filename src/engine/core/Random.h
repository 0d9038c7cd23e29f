#pragma once
// The one seeded random generator; ranges read as the game's rules do.

#include <cstdint>
#include <random>

namespace engine {

class Random final {
  public:
    explicit Random(uint32_t seed = 1) : gen_(seed) {}
    void Seed(uint32_t seed) {
        gen_.seed(seed);
        draws_ = 0;
    }
    // Raw numbers drawn since the seed (a cheap sign that two runs went the same way).
    uint64_t draws() const { return draws_; }

    // Uniform whole number in [smallest, largest], both included. Swapped bounds are accepted.
    int32_t RandomInt(int32_t smallest, int32_t largest);
    // Uniform float over the closed interval [a, b].
    float RandomFloat(float a, float b);
    // Uniform float in [0, 1].
    float Value01() { return RandomFloat(0.f, 1.f); }

  private:
    uint32_t Next() {
        ++draws_;
        return static_cast<uint32_t>(gen_());
    }
    std::mt19937 gen_;
    uint64_t draws_ = 0;
};

}  // namespace engine
