/*
 * Finds the world's integer store and applies the rules between a saved key and its raw value: a
 * missing key reads as its default, progress keys refuse to go down, and bonus counts are clamped
 * as they are read, leaving the store untouched.
 */
#include "shell/SavedKeys.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/MemoryKeyValueStore.h"

namespace game {

engine::KeyValueStore& SavedStore(engine::World& w) {
    if (auto* s = w.GetService<engine::KeyValueStore>()) return *s;
    engine::LogWarn("no settings store in this world: settings are kept in memory only");
    auto store = std::make_shared<engine::MemoryKeyValueStore>();
    // Taken before the move below, which leaves the local pointer empty.
    engine::KeyValueStore& ref = *store;
    w.SetService<engine::KeyValueStore>(std::move(store));
    return ref;
}

void WriteKey(engine::KeyValueStore& store, const SavedKey& key, int32_t value) {
    // An absent key compares by its default: with nothing saved, "max" stands at 1, so writing 0
    // is dropped while 1 or 2 is stored.
    if (key.neverDecreases && value < ReadKey(store, key)) {
        engine::LogInfo("saved \"{}\" stays {}: {} would lower it", key.name, ReadKey(store, key), value);
        return;
    }
    store.SetInt(key.name, value);
}

int32_t ReadBonusCount(const engine::KeyValueStore& store, TypeBonus kind) {
    const SavedKey& key = keys::BonusKey(kind);
    const int32_t n = ReadKey(store, key);
    if (n >= 0 && n <= keys::MaxBonusCount) return n;
    engine::LogWarn("saved \"{}\" was {}: read as {}", key.name, n, std::clamp(n, 0, keys::MaxBonusCount));
    return std::clamp(n, 0, keys::MaxBonusCount);
}

std::string keys::BestScoreKey(int32_t level) {
    return "best" + std::to_string(level);
}

int32_t WriteDefaultIfAbsent(engine::KeyValueStore& store, const SavedKey& key) {
    if (store.HasKey(key.name)) return store.GetInt(key.name, key.defaultValue);
    store.SetInt(key.name, key.defaultValue);
    return key.defaultValue;
}

}  // namespace game
