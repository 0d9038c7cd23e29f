/*
 * Keeps int32 values in one vector sorted by key, with a binary search behind each lookup and
 * change. Reads and deletes go through Find, which narrows the lower bound to an exact match or
 * end; SetInt uses the bound itself, since that is also where a new key belongs.
 */
#include "engine/storage/MemoryKeyValueStore.h"

#include <algorithm>

namespace engine {
namespace {

auto LowerBound(const std::vector<std::pair<std::string, int32_t>>& entries, std::string_view key) {
    return std::lower_bound(entries.begin(), entries.end(), key, [](const auto& entry, std::string_view k) {
        return std::string_view(entry.first) < k;
    });
}

}  // namespace

MemoryKeyValueStore::Entries::const_iterator MemoryKeyValueStore::Find(std::string_view key) const {
    auto it = LowerBound(entries_, key);
    return it != entries_.end() && it->first == key ? it : entries_.end();
}

bool MemoryKeyValueStore::HasKey(std::string_view key) const {
    return Find(key) != entries_.end();
}

int32_t MemoryKeyValueStore::GetInt(std::string_view key, int32_t def) const {
    auto it = Find(key);
    return it != entries_.end() ? it->second : def;
}

void MemoryKeyValueStore::SetInt(std::string_view key, int32_t value) {
    auto it = LowerBound(entries_, key);
    if (it != entries_.end() && it->first == key) {
        entries_[it - entries_.begin()].second = value;
    } else {
        // Inserting at the lower bound keeps the order: with "a" and "c" stored, "b" lands before
        // "c".
        entries_.emplace(it, std::string(key), value);
    }
}

void MemoryKeyValueStore::DeleteKey(std::string_view key) {
    auto it = Find(key);
    if (it != entries_.end()) entries_.erase(it);
}

}  // namespace engine
