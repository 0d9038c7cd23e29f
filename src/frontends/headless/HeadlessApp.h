#pragma once
// Fixed-step driver: runs frames of the World with a fixed frame time and a
// seeded random generator, so a test or a bot run is repeatable. Every game
// test uses it.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/World.h"

namespace engine {

struct HeadlessOptions {
    float frameTime = 1.f / 60.f;
    uint32_t seed = 1;
};

class HeadlessApp final {
  public:
    explicit HeadlessApp(HeadlessOptions options = {});
    ~HeadlessApp();
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    World& world() { return *world_; }
    float frameTime() const { return options_.frameTime; }
    void SetFrameTime(float seconds) { options_.frameTime = seconds; }

    void RunFrames(int n);
    // Runs frames until `seconds` of frame (real) time have passed.
    void RunFor(float seconds);
    // Runs frames until `seconds` of game time have passed (returns false after `timeoutSeconds`
    // of frame time, e.g. while the time scale is 0).
    bool RunForGameTime(float seconds, float timeoutSeconds = 600.f);
    // Runs frames until `done()` is true; false if `timeoutSeconds` of frame time passed first.
    bool RunUntil(const std::function<bool()>& done, float timeoutSeconds);

  private:
    HeadlessOptions options_;
    std::unique_ptr<World> world_;
};

}  // namespace engine
