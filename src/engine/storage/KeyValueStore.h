#pragma once
// Persistent 32-bit integer settings by key ("coin", "sound", ...).

#include <cstdint>
#include <optional>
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

    // Sets and deletes between BeginGroup and the matching EndGroup reach the disk in one commit:
    // after a crash either all of them are there or none. Groups nest; the outermost commits.
    virtual void BeginGroup() {}
    virtual void EndGroup() {}

    // Why sets will not outlast this run, in a few words a player understands ("the save file is
    // read-only"); empty while they are saved, and for a store that never meant to save.
    virtual std::string_view NotSavingReason() const { return {}; }

    // The value as stored, read back (from the file, for a store that keeps one): what the next
    // start will find, which differs from GetInt once the store stopped saving. Nothing when absent
    // or unreadable.
    virtual std::optional<int32_t> ReadBack(std::string_view key) const {
        return HasKey(key) ? std::optional<int32_t>(GetInt(key)) : std::nullopt;
    }
};

// One group of writes (see BeginGroup) for the life of this object.
class KeyValueWriteGroup final {
  public:
    explicit KeyValueWriteGroup(KeyValueStore& store) : store_(store) { store_.BeginGroup(); }
    ~KeyValueWriteGroup() { store_.EndGroup(); }
    KeyValueWriteGroup(const KeyValueWriteGroup&) = delete;
    KeyValueWriteGroup& operator=(const KeyValueWriteGroup&) = delete;

  private:
    KeyValueStore& store_;
};

}  // namespace engine
