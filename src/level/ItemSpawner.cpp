#include "level/ItemSpawner.h"

#include <memory>

#include "shell/WorldInstance.h"

namespace game {
namespace {

// The world's registered spawner and the object whose life bounds it.
struct SpawnerSlot {
    ItemSpawner* spawner = nullptr;
    engine::Handle<engine::Object> owner;
};

}  // namespace

ItemSpawner* ItemSpawner::Current(const engine::World& w) {
    const SpawnerSlot* slot = w.GetService<SpawnerSlot>();
    return slot && slot->owner ? slot->spawner : nullptr;
}

void ItemSpawner::SetCurrent(engine::World& w, ItemSpawner* spawner, engine::Object* owner) {
    SpawnerSlot& slot = StateOf<SpawnerSlot>(w);
    slot.spawner = owner ? spawner : nullptr;
    slot.owner = spawner ? owner : nullptr;
}

}  // namespace game
