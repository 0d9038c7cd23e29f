#pragma once
// A bullet pattern: the bullet's look and a list of steps that a shot
// controller runs again and again until it is stopped. Written as JSON (one
// file per pattern under assets/shots; the format is in docs/shot-format.md):
//
//   {"bullet": {"sprite": "bullet_boss", "size": 0.28, "radius": 0.1},
//    "steps": [{"fire": {"count": 12, "spread": 360, "speed": 2}},
//              {"wait": 0.6}]}
//
// Steps: "fire" (one volley), "wait" (seconds of game time) and "repeat"
// (times, steps). ParseShotPattern turns the text into a flat program that
// runs without allocating; it never throws and names the failing step.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where a volley points before its spread is laid out around it.
enum class ShotAim : uint8_t {
    Absolute,  // `angle` degrees (0 right, 90 up, -90 down)
    Target,    // at the controller's target, plus `angle` (straight down without one)
    Relative,  // the direction of the controller's last volley, plus `angle`
    Step,      // this step's own direction: `start` the first time, then `angle` more each volley
};

struct ShotFire {
    int32_t count = 1;
    // Arc in degrees that the volley's bullets are spread over; 360 or more is a full ring
    // with equal gaps.
    float spread = 0;
    ShotAim aim = ShotAim::Absolute;
    float angle = -90;
    float start = -90;  // Step only
    // Extra random turn of each bullet, up to this many degrees either way.
    float jitter = 0;
    // Launch speed in units per second, uniform in [speedMin, speedMax].
    float speedMin = 2, speedMax = 2;
    // Speed change in units per second squared, kept within [minSpeed, maxSpeed].
    float accel = 0;
    float minSpeed = 0.5f, maxSpeed = 12;
    // Turning of each bullet's heading, degrees per second (counter-clockwise positive).
    float turn = 0;
    // Bullets appear this far from the emitter along their heading.
    float offset = 0;
    // Game seconds the volley is announced before it leaves (the controller's tell shows).
    float tell = 0;
};

struct ShotOp {
    enum class Kind : uint8_t { Fire, Wait, Repeat, EndRepeat };
    Kind kind = Kind::Fire;
    // Fire: index into ShotPattern::fires. Repeat: times. EndRepeat: index of its Repeat op.
    int32_t arg = 0;
    // Wait: seconds.
    float seconds = 0;
};

struct ShotBulletLook {
    std::string sprite = "bullet_boss";
    // Picture size (world units, square) and the trigger collider's radius.
    float size = 0.28f;
    float radius = 0.1f;
};

struct ShotPattern {
    ShotBulletLook bullet;
    // Game seconds from the start of the routine to its first step.
    float delay = 0;
    std::vector<ShotFire> fires;
    // Flat program: a repeat's body lies between its Repeat and its EndRepeat.
    std::vector<ShotOp> ops;
    // Deepest nesting of repeats (the runner's loop stack).
    int32_t depth = 0;
    // Game seconds and bullets of one run through the steps.
    double cycleSeconds = 0;
    double cycleBullets = 0;
};

struct ShotParseError {
    // The step that is wrong, as a path into the file ("steps[2].repeat.steps[0]"); empty when
    // the text as a whole is wrong (not JSON, no "steps").
    std::string step;
    std::string reason;
};

struct ShotParseResult {
    std::optional<ShotPattern> pattern;
    ShotParseError error;
    bool ok() const { return pattern.has_value(); }
};

// Limits that keep any pattern that parses cheap to run.
struct ShotLimits {
    static constexpr int32_t kMaxCount = 360;
    static constexpr int32_t kMaxTimes = 1000;
    static constexpr int32_t kMaxDepth = 8;
    static constexpr int32_t kMaxSteps = 1000;
    // One run through the steps must take at least this long...
    static constexpr double kMinCycleSeconds = 0.01;
    // ...and fire at most this many bullets per second on average.
    static constexpr double kMaxBulletsPerSecond = 2000;
};

// Parses a pattern file's text. Never throws; on failure the error names the step and why.
ShotParseResult ParseShotPattern(std::string_view text);

}  // namespace engine
