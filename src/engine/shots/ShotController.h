#pragma once
// Runs one bullet pattern (ShotPattern) from its object's position until it
// is stopped: its steps in order, then again from the first. Bullets come
// from the pool it is given. Runs in game time: nothing fires while the time
// scale is 0, and a long frame fires what fell due in it, each bullet as far
// along as it would have flown.
//
// A controller without a pattern (unknown name, or a file that failed to
// load) or without a pool fires nothing and logs why once.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/shots/ShotPattern.h"

namespace engine {

class GameObject;
class ShotPool;

class ShotController final : public Component {
  public:
    // Name of the pattern among the world's ShotPatterns (ShotPatterns::Of).
    std::string pattern;
    // Where bullets come from; set by the owner.
    Handle<ShotPool> pool;
    // What "aim" steps point at; straight down while unset or gone.
    Handle<GameObject> target;
    // Shown while a volley is announced (its "tell" seconds before it leaves); optional.
    Handle<GameObject> tell;

    // Unique among the controllers of its world from Awake on (0 before); bullets remember it
    // (ShotBullet::firedBy).
    uint32_t id() const { return id_; }

    // Starts the pattern from its first step (again, when it runs).
    void StartShotRoutine();
    // Stops the pattern; bullets already fired fly on.
    void StopShotRoutine();
    // Stops the pattern and takes back every bullet it fired that is still flying.
    void StopAllShots();
    bool running() const { return running_; }
    // An aimed volley is being announced.
    bool telling() const { return telling_; }

    // Uses `p` (which must outlive the controller) instead of looking up `pattern`.
    void SetPattern(const ShotPattern* p);
    const ShotPattern* program() const { return program_; }

    uint64_t volleysFired() const { return volleys_; }
    uint64_t bulletsFired() const { return bullets_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    bool Resolve();
    // Runs due steps; `late` is how long ago the current step fell due.
    void Run();
    void Fire(const ShotFire& f, int32_t index, float late);
    void ShowTell(bool on);

    static constexpr int kStack = ShotLimits::kMaxDepth + 1;

    uint32_t id_ = 0;
    const ShotPattern* program_ = nullptr;
    bool explicit_ = false;
    bool complained_ = false;
    bool running_ = false;
    bool telling_ = false;
    size_t pc_ = 0;
    double clock_ = 0;  // time since the current step fell due; below 0 while waiting
    std::array<int32_t, kStack> loops_{};
    int depth_ = 0;
    float lastHeading_ = -90;
    std::vector<float> stepHeading_;  // Step aim: by fire index
    std::vector<bool> stepStarted_;
    uint64_t volleys_ = 0;
    uint64_t bullets_ = 0;
};

}  // namespace engine
