#pragma once
// Explosion effects of the enemies: an effect object holds one particle
// system or several (the feather burst: feathers, sparks and a puff, each on
// its own child).

namespace engine {
class GameObject;
}

namespace game {

// Plays every particle system of `eff` and its active descendants. Nothing for nullptr.
void PlayEffect(engine::GameObject* eff);

}  // namespace game
