/*
 * Emits, ages and places the particles of one emitter in a pool of fixed size, whose first alive_
 * slots are the live ones. Awake sizes the pool, takes a seed and registers with ParticleSystems,
 * which steps the emitter while it is enabled. Simulate moves the live particles first, then runs
 * the emission clock, and last refreshes what is drawn. Awake has to come before OnEnable, since
 * registering sets the number by which the running list is sorted.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Angles.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystems.h"

namespace engine {

namespace {
// A floor for the cycle: with a looping duration of 0 each step would be 0 and the emission loop
// in Simulate would not end.
constexpr float kMinDuration = 1e-3f;

Vec3 Rotate(const Vec3& v, float degrees) {
    const float r = degrees * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, 0};
}
}  // namespace

float ParticleSystem::Range(const FloatRange& r) {
    // A constant uses up no random number, so turning one into a real range shifts the draws after
    // it.
    if (r.min == r.max) return r.min;
    const float u = static_cast<float>(rng_() - std::minstd_rand::min()) /
                    static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
    return r.min + (r.max - r.min) * u;
}

void ParticleSystem::Awake() {
    particles_.resize(static_cast<size_t>(std::max(settings_.maxParticles, 0)));
    ParticleSystems& all = ParticleSystems::Install(world());
    rng_.seed(all.NextSeed());
    all.Add(this);
}

void ParticleSystem::OnEnable() {
    if (auto* ps = ParticleSystems::Get(world())) ps->SetRunning(this, true);
    if (!settings_.playOnAwake) return;
    Clear();
    // Play returns at once while emitting_ is set, so it is cleared here to force a fresh cycle.
    emitting_ = false;
    Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
    if (auto* ps = ParticleSystems::Get(world())) ps->SetRunning(this, false);
}

void ParticleSystem::OnDestroy() {
    if (auto* ps = ParticleSystems::Get(world())) ps->Remove(this);
}

void ParticleSystem::Play() {
    if (emitting_) return;
    emitting_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    nextBurst_ = 0;
    // Simulate walks the bursts with one index and stops at the first that is not due, so they
    // must be in time order.
    std::sort(settings_.bursts.begin(), settings_.bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop() {
    emitting_ = false;
}

void ParticleSystem::Clear() {
    alive_ = 0;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && alive_ < particles_.size(); ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (alive_ >= particles_.size()) return;
    const ParticleSettings& s = settings_;
    Particle& p = particles_[alive_++];
    const GameObject& o = gameObject();
    const float rot = o.rotation();

    const float spread = std::clamp(s.spreadAngle, 0.f, 180.f);
    const Vec3 dir = Rotate({0, 1, 0}, Range({-spread, spread}));
    Vec3 offset{};
    if (s.radius > 0) {
        const float a = Range({0, 360});
        // The square root spreads the points evenly over the disc: a draw of 0.25 lands at half
        // the radius, within which lies a quarter of the area.
        offset = Rotate({s.radius * std::sqrt(Range({0, 1})), 0, 0}, a);
    }
    const float speed = Range(s.startSpeed);
    // Local particles keep the object's turn and position out of their state, as UpdateDrawState
    // adds them anew each time; world particles take them in once, at birth.
    if (s.space == SimulationSpace::Local) {
        p.simPosition = offset;
        p.velocity = dir * speed;
    } else {
        p.simPosition = o.position() + Rotate(offset, rot);
        p.velocity = Rotate(dir, rot) * speed;
    }
    p.age = 0;
    p.lifetime = std::max(Range(s.lifetime), 1e-3f);
    p.startSize = Range(s.startSize);
    p.rotation = Range(s.startRotation);
    p.rotationSpeed = Range(s.rotationSpeed);
    UpdateDrawState(p, o.position(), rot);
}

void ParticleSystem::UpdateDrawState(Particle& p, const Vec3& origin, float originRotation) {
    const ParticleSettings& s = settings_;
    const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    p.color = s.endColor ? Color::Lerp(s.startColor, *s.endColor, t) : s.startColor;
    p.size = p.startSize * (s.startSizeFactor + (s.endSizeFactor - s.startSizeFactor) * t);
    p.position =
        s.space == SimulationSpace::Local ? origin + Rotate(p.simPosition, originRotation) : p.simPosition;
}

void ParticleSystem::Simulate(float dt) {
    const GameObject& o = gameObject();
    const Vec3 origin = o.position();
    const float rot = o.rotation();
    const ParticleSettings& s = settings_;

    if (dt > 0) {
        // Gravity is given in world axes, but local velocities are in the object's, so it is
        // turned back by the object's rotation.
        const Vec3 g = s.space == SimulationSpace::Local ? Rotate(s.gravity, -rot) : s.gravity;
        for (size_t i = 0; i < alive_;) {
            Particle& p = particles_[i];
            p.age += dt;
            if (p.age >= p.lifetime) {
                // The last live particle fills the gap and i stays put, so the moved one is still
                // aged in this pass. Slot order is not kept.
                p = particles_[--alive_];
                continue;
            }
            p.velocity += g * dt;
            p.simPosition += p.velocity * dt;
            p.rotation += p.rotationSpeed * dt;
            ++i;
        }
        float remaining = dt;
        const float duration = std::max(s.duration, kMinDuration);
        while (emitting_ && remaining > 0) {
            // A step stops at the end of the cycle, so a long frame runs through several: dt 2.5
            // with a looping duration of 1 takes steps of 1, 1 and 0.5.
            const float step = std::min(remaining, duration - cycleTime_);
            cycleTime_ += step;
            remaining -= step;
            emitDebt_ += std::max(s.rateOverTime, 0.f) * step;
            const int n = static_cast<int>(emitDebt_);
            // The fraction is carried over: 0.16 a step reaches 1.12 at the seventh, which emits
            // one and keeps 0.12. Particles a full pool turns away are not owed later.
            emitDebt_ -= static_cast<float>(n);
            Emit(n);
            while (nextBurst_ < s.bursts.size() && s.bursts[nextBurst_].time <= cycleTime_ + 1e-6f)
                Emit(s.bursts[nextBurst_++].count);
            if (cycleTime_ >= duration - 1e-6f) {
                if (s.looping) {
                    cycleTime_ = 0;
                    nextBurst_ = 0;
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    for (size_t i = 0; i < alive_; ++i) UpdateDrawState(particles_[i], origin, rot);
}

}  // namespace engine
