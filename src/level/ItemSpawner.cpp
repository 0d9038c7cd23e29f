/*
 * Pairs the registered spawner with a handle to its owner, so that Current gives nullptr once the
 * owner is gone.
 */
#include "level/ItemSpawner.h"

namespace game {
namespace {

ItemSpawner* g_spawner = nullptr;
engine::Handle<engine::Object> g_owner;

}  // namespace

ItemSpawner* ItemSpawner::Current() {
    return g_owner ? g_spawner : nullptr;
}

void ItemSpawner::SetCurrent(ItemSpawner* spawner, engine::Object* owner) {
    g_spawner = owner ? spawner : nullptr;
    g_owner = spawner ? owner : nullptr;
}

}  // namespace game
