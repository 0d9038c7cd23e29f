/*
 * Keeps one list of particle systems per world and, in LateFrame, advances the active ones by the
 * frame's time. Install creates the service on first use and returns the existing one afterwards.
 */
#include "platform/ParticleSystems.h"

#include <algorithm>
#include <memory>

#include "platform/ParticleSystem.h"
#include "platform/World.h"

namespace engine {

ParticleSystems& ParticleSystems::Install(World& w) {
    if (auto* p = w.GetService<ParticleSystems>()) return *p;
    auto p = std::make_shared<ParticleSystems>(w);
    w.SetService<ParticleSystems>(p);
    w.AddSystem(p.get());
    return *p;
}

ParticleSystems* ParticleSystems::Get(const World& w) {
    return w.GetService<ParticleSystems>();
}

ParticleSystems::~ParticleSystems() {
    world_.RemoveSystem(this);
}

void ParticleSystems::Add(ParticleSystem* p) {
    if (std::find(systems_.begin(), systems_.end(), p) == systems_.end()) systems_.push_back(p);
}

void ParticleSystems::Remove(ParticleSystem* p) {
    std::erase(systems_, p);
}

void ParticleSystems::LateFrame(World& w) {
    const float dt = w.deltaTime();
    // Walked by index, because a push_back during Simulate could move the vector's storage and
    // break iterators.
    for (size_t i = 0; i < systems_.size(); ++i)
        if (systems_[i]->isActiveAndEnabled()) systems_[i]->Simulate(dt);
}

}  // namespace engine
