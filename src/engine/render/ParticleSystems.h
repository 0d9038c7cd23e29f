#pragma once
// Steps every active particle system once a frame in game time, after the
// tweens (so emitters that tweens moved emit from where they now are), and
// lists them for the front end to draw. Installed on first use.

#include <cstdint>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class ParticleSystem;

class ParticleSystems final : public WorldSystem {
  public:
    static ParticleSystems& Install(World& w);
    static ParticleSystems* Get(const World& w);

    explicit ParticleSystems(World& w);
    ~ParticleSystems() override;
    ParticleSystems(const ParticleSystems&) = delete;
    ParticleSystems& operator=(const ParticleSystems&) = delete;

    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);
    // A system was enabled or disabled: only enabled ones are visited each frame.
    void SetRunning(ParticleSystem* p, bool running);
    // Every system that woke and is not destroyed, active or not, in waking order.
    const std::vector<ParticleSystem*>& systems() const { return systems_; }
    // A seed for the next system's own generator. Derived from a copy of the World's generator
    // taken at install, so effects never shift the game's random numbers, and the same world
    // seed and order of creation give the same particles.
    uint32_t NextSeed();

    void LateFrame(World& w) override;

  private:
    World& world_;
    std::vector<ParticleSystem*> systems_;
    std::vector<ParticleSystem*> running_;  // enabled, in waking order
    uint64_t wakings_ = 0;
    uint64_t seedBase_ = 0;
    uint64_t seedCount_ = 0;
};

}  // namespace engine
