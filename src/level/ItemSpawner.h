#pragma once
// The item pool of the play field, as the level loader and the play field
// use it. The chicken director implements it and registers itself when it
// wakes; until then (and in tools) there is none and pre-bought bonuses are
// not dropped.

#include <span>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "level/FallingItem.h"
#include "shell/GameTypes.h"

namespace engine {
class GameObject;
}

namespace game {

class ItemSpawner {
  public:
    virtual ~ItemSpawner() = default;

    // An active pooled item of one of `kinds` (non-empty), its kind set; nullptr when the drop
    // gate gives none. The caller then calls Init on it.
    virtual FallingItem* InstanceItem(std::span<const TypeItem> kinds) = 0;
    // The object under which every falling item lives (active or idle).
    virtual engine::GameObject* ItemRoot() = 0;

    // The spawner registered in `w`, or nullptr when none is or its owner is gone.
    static ItemSpawner* Current(const engine::World& w);
    // Registers `spawner` for as long as `owner` (normally the spawner's own component) lives;
    // nullptr clears.
    static void SetCurrent(engine::World& w, ItemSpawner* spawner, engine::Object* owner);
};

}  // namespace game
