/*
 * Maps progress to eased progress with one closed formula per curve and no stored state. Progress
 * at or beyond either end is answered before the switch, so the curves start at exactly 0 and
 * finish at exactly 1.
 */
#include "engine/core/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

float Evaluate(Ease e, float t) {
    // InExpo needs this: its formula gives 2^-10, about 0.001, at 0.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float pi = std::numbers::pi_v<float>;
    constexpr float c1 = 1.70158f;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The halves meet at 0.5: 2 * 0.25 and 1 - 1 / 2 are both 0.5.
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::InSine:
            return 1 - std::cos(t * pi / 2);
        case Ease::OutSine:
            return std::sin(t * pi / 2);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1) / 2;
        case Ease::InExpo:
            return std::pow(2.f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
        case Ease::InBack:
            // Dips below 0 on the way, about -0.088 at t = 0.5, so callers must accept results
            // outside [0, 1].
            return (c1 + 1) * t * t * t - c1 * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (c1 + 1) * u * u * u + c1 * u * u;
        }
        case Ease::OutBounce: {
            constexpr float n1 = 7.5625f, d1 = 2.75f;
            if (t < 1 / d1) return n1 * t * t;
            if (t < 2 / d1) {
                // Moves t to the lowest point of this arc, where the result is 0.75; at both ends
                // of the arc it is 1.
                t -= 1.5f / d1;
                return n1 * t * t + 0.75f;
            }
            if (t < 2.5f / d1) {
                t -= 2.25f / d1;
                return n1 * t * t + 0.9375f;
            }
            t -= 2.625f / d1;
            return n1 * t * t + 0.984375f;
        }
    }
    return t;
}

}  // namespace engine
