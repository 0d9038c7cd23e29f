/*
 * Plays an effect by recursion from its root object; an inactive object ends the walk for its
 * whole subtree.
 */
#include "enemies/EnemyEffects.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void PlayEffect(engine::GameObject* eff) {
    if (!eff || !eff->activeInHierarchy()) return;
    if (auto* ps = eff->GetComponent<engine::ParticleSystem>()) ps->Play();
    for (size_t i = 0; i < eff->childCount(); ++i) PlayEffect(eff->GetChild(i));
}

}  // namespace game
