/*
 * Steps the enabled particle systems of a World and gives each emitter its seed. Install creates
 * the service once and adds it to the World; Add numbers the emitters as they wake, SetRunning
 * keeps the enabled ones sorted by that number, and LateFrame simulates them in that order. Both
 * lists hold plain pointers, so an emitter must be removed before it dies.
 */
#include "engine/render/ParticleSystems.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

ParticleSystems& ParticleSystems::Install(World& w) {
    if (auto* p = w.GetService<ParticleSystems>()) return *p;
    auto p = std::make_shared<ParticleSystems>(w);
    w.SetService<ParticleSystems>(p);
    // The World's system list is given a plain pointer, which the destructor takes out again.
    w.AddSystem(p.get());
    return *p;
}

ParticleSystems* ParticleSystems::Get(const World& w) {
    return w.GetService<ParticleSystems>();
}

ParticleSystems::ParticleSystems(World& w) : world_(w) {
    Random copy = w.random();  // a copy: the World's own sequence is not touched
    seedBase_ = static_cast<uint64_t>(copy.RandomInt(0, std::numeric_limits<int32_t>::max()));
}

uint32_t ParticleSystems::NextSeed() {
    // splitmix64 of the base and the count
    uint64_t z = seedBase_ + 0x9E3779B97F4A7C15ull * ++seedCount_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<uint32_t>(z % 2147483646u) + 1;  // 1..2^31-2: a valid minstd seed
}

ParticleSystems::~ParticleSystems() {
    world_.RemoveSystem(this);
}

void ParticleSystems::Add(ParticleSystem* p) {
    if (std::find(systems_.begin(), systems_.end(), p) != systems_.end()) return;
    p->wakeOrder_ = ++wakings_;
    systems_.push_back(p);
}

void ParticleSystems::Remove(ParticleSystem* p) {
    std::erase(systems_, p);
    // The search reads the waking number through p, so p must still be alive here.
    SetRunning(p, false);
}

void ParticleSystems::SetRunning(ParticleSystem* p, bool running) {
    const auto byWaking = [](const ParticleSystem* a, const ParticleSystem* b) {
        return a->wakeOrder_ < b->wakeOrder_;
    };
    // Waking numbers are unique, so this finds either p or its place: with 1, 4 and 7 running, 5
    // goes before 7.
    const auto at = std::lower_bound(running_.begin(), running_.end(), p, byWaking);
    const bool listed = at != running_.end() && *at == p;
    if (running && !listed)
        running_.insert(at, p);
    else if (!running && listed)
        running_.erase(at);
}

void ParticleSystems::LateFrame(World& w) {
    const float dt = w.deltaTime();
    for (size_t i = 0; i < running_.size(); ++i)
        if (running_[i]->isActiveAndEnabled()) running_[i]->Simulate(dt);
}

}  // namespace engine
