#pragma once
// A key-value store held in memory only: for tests, and the read cache of the SQLite store.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/KeyValueStore.h"

namespace engine {

class MemoryKeyValueStore final : public KeyValueStore {
  public:
    bool HasKey(std::string_view key) const override;
    int32_t GetInt(std::string_view key, int32_t def = 0) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void DeleteKey(std::string_view key) override;

    std::size_t size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }
    // Entries sorted by key.
    const std::vector<std::pair<std::string, int32_t>>& entries() const { return entries_; }

  private:
    using Entries = std::vector<std::pair<std::string, int32_t>>;
    Entries::const_iterator Find(std::string_view key) const;

    // Sorted by key; lookups by string_view compare in place and never allocate.
    Entries entries_;
};

}  // namespace engine
