#pragma once
// Persistent 32-bit integer settings by key ("coin", "sound", ...).

#include <cstdint>
#include <string_view>

namespace engine {

class KeyValueStore {
  public:
    KeyValueStore() = default;
    virtual ~KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    virtual bool HasKey(std::string_view key) const = 0;
    // The stored value, or def when the key is absent. Cheap: no allocation, no I/O.
    virtual int32_t GetInt(std::string_view key, int32_t def = 0) const = 0;
    // Stores value; a persistent store has it on disk when this returns.
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    // Removes the key; absent keys are ignored.
    virtual void DeleteKey(std::string_view key) = 0;
};

}  // namespace engine
