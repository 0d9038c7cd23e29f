#pragma once
// A particle emitter on an object: bursts and a steady rate over a cycle of
// `duration` seconds (looping or once), particles with a random lifetime,
// speed, direction (within `spreadAngle` of the object's up), size and spin,
// colour and size going from their start to their end over each particle's
// life, pulled by gravity. Simulated in game time by the ParticleSystems
// system (after the tweens of the frame), so it stands still at time scale 0.
//
// Capacity is fixed when the component wakes (settings.maxParticles); beyond
// it new particles are not made. Nothing is allocated afterwards. Each system
// draws from its own generator (seeded through ParticleSystems::NextSeed), so
// effects never use up the game's random numbers.
//
// Activating the object (re)starts it when playOnAwake; deactivating it stops
// it and removes its particles.

#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec3.h"

namespace engine {

struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant converts
    constexpr FloatRange(float a, float b) : min(a), max(b) {}
};

struct ParticleBurst {
    // Seconds into the cycle.
    float time = 0;
    int count = 0;
};

enum class SimulationSpace : uint8_t {
    // Particles move with the object (positions kept relative to it).
    Local,
    // Particles stay where they were emitted.
    World,
};

struct ParticleSettings {
    // Length of one emission cycle, seconds of game time.
    float duration = 1;
    bool looping = true;
    bool playOnAwake = true;
    // Particles per second over the cycle.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    int maxParticles = 100;

    FloatRange lifetime{1};
    // World units per second.
    FloatRange startSpeed{1};
    // Largest angle between a particle's direction and the object's up, degrees (180: any way).
    float spreadAngle = 0;
    // Particles start within a circle of this radius around the object (0: at its centre).
    float radius = 0;
    // Diameter in world units.
    FloatRange startSize{0.1f};
    FloatRange startRotation{0};
    // Degrees per second.
    FloatRange rotationSpeed{0};
    Color startColor{};
    // Colour at the end of a particle's life, lerped from startColor; unset keeps startColor.
    std::optional<Color> endColor;
    // Size factor at the start and the end of a particle's life.
    float startSizeFactor = 1;
    float endSizeFactor = 1;
    // World units per second squared, in world axes.
    Vec3 gravity{};
    SimulationSpace space = SimulationSpace::World;

    // Sprite name; empty draws a soft dot.
    std::string sprite;
    int32_t sortingLayer = 0;
    int32_t sortingOrder = 0;
};

// One live particle as the front end draws it.
struct Particle {
    // World units, updated every step (also in local space).
    Vec3 position{};
    // Diameter, world units.
    float size = 0;
    // Degrees, counter-clockwise.
    float rotation = 0;
    Color color{};

    // Simulation state.
    Vec3 simPosition{};  // in the simulation space
    Vec3 velocity{};     // in the simulation space
    float age = 0;
    float lifetime = 1;
    float startSize = 0;
    float rotationSpeed = 0;
};

class ParticleSystem final : public Component {
  public:
    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSettings s) : settings_(std::move(s)) {}

    // Changes after the component woke keep the capacity it woke with.
    ParticleSettings& settings() { return settings_; }
    const ParticleSettings& settings() const { return settings_; }

    // Starts a cycle (bursts again) unless already emitting.
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Removes the live particles (emission goes on if playing).
    void Clear();
    // Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || alive_ > 0; }
    bool isEmitting() const { return emitting_; }
    // Makes `count` particles at once (within the capacity).
    void Emit(int count);

    size_t particleCount() const { return alive_; }
    size_t capacity() const { return particles_.size(); }
    std::span<const Particle> particles() const { return {particles_.data(), alive_}; }
    // Seconds into the current cycle.
    float cycleTime() const { return cycleTime_; }

    // Advances by `dt` seconds (called by ParticleSystems once a frame).
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class ParticleSystems;
    void EmitOne();
    void UpdateDrawState(Particle& p, const Vec3& origin, float originRotation);
    float Range(const FloatRange& r);

    ParticleSettings settings_;
    uint64_t wakeOrder_ = 0;           // among the world's systems
    std::vector<Particle> particles_;  // capacity slots; the first alive_ are live
    size_t alive_ = 0;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;    // fractional particles owed by the rate
    size_t nextBurst_ = 0;  // first burst of this cycle not yet fired
    std::minstd_rand rng_;
};

}  // namespace engine
