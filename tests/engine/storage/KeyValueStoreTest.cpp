// The contract every key-value store keeps, run against each implementation.

#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/core/TempDir.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/storage/SqliteKeyValueStore.h"

namespace engine {
namespace {

// Both factories offer the same Make, which is all the shared suite asks of them; a further store
// joins by adding a factory to Stores.
struct MemoryFactory {
    std::unique_ptr<KeyValueStore> Make() { return std::make_unique<MemoryKeyValueStore>(); }
};

struct SqliteFactory {
    // Lives in the factory and not inside Make, because the folder has to outlast the store that
    // keeps its file there.
    testing_support::TempDir dir;
    std::unique_ptr<KeyValueStore> Make() { return std::make_unique<SqliteKeyValueStore>(dir / "save.db"); }
};

template <typename Factory>
class KeyValueStoreContract : public ::testing::Test {
  protected:
    // Declared before store_, so it is made first and destroyed last: the store closes before its
    // temporary folder goes.
    Factory factory_;
    std::unique_ptr<KeyValueStore> store_ = factory_.Make();
};

using Stores = ::testing::Types<MemoryFactory, SqliteFactory>;
// Runs each test below once per factory, with a new factory and store each time.
TYPED_TEST_SUITE(KeyValueStoreContract, Stores);

TYPED_TEST(KeyValueStoreContract, AbsentKeysReadTheirDefault) {
    // The base class depends on the template parameter, so its members are reached through this.
    KeyValueStore& s = *this->store_;
    EXPECT_FALSE(s.HasKey("coin"));
    EXPECT_EQ(s.GetInt("coin"), 0);
    EXPECT_EQ(s.GetInt("power", 1), 1);
}

TYPED_TEST(KeyValueStoreContract, SetGetOverwriteAndDelete) {
    KeyValueStore& s = *this->store_;
    s.SetInt("coin", 500);
    s.SetInt("sound", 1);
    s.SetInt("coin", 450);
    EXPECT_TRUE(s.HasKey("coin"));
    EXPECT_EQ(s.GetInt("coin", -1), 450);
    EXPECT_EQ(s.GetInt("sound"), 1);

    s.SetInt("high", 0);  // a stored 0 is present, unlike an absent key
    EXPECT_TRUE(s.HasKey("high"));
    EXPECT_EQ(s.GetInt("high", 9), 0);

    s.DeleteKey("coin");
    // Deleting a key that was never set does nothing and leaves the others alone.
    s.DeleteKey("never-set");
    EXPECT_FALSE(s.HasKey("coin"));
    EXPECT_EQ(s.GetInt("coin", 7), 7);
    EXPECT_EQ(s.GetInt("sound"), 1);
}

// Keys differing only in case are separate entries, and a key that merely begins like a stored one
// is absent. Both ends of the 32-bit range must come back unchanged.
TYPED_TEST(KeyValueStoreContract, KeysAreExactAndValuesKeepTheirFullRange) {
    KeyValueStore& s = *this->store_;
    s.SetInt("Bullet1", std::numeric_limits<int32_t>::max());
    s.SetInt("bullet1", std::numeric_limits<int32_t>::min());
    s.SetInt("Bullet", -1);
    s.SetInt("", 3);
    EXPECT_EQ(s.GetInt("Bullet1"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(s.GetInt("bullet1"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(s.GetInt("Bullet"), -1);
    EXPECT_EQ(s.GetInt(""), 3);
    EXPECT_FALSE(s.HasKey("Bullet12"));
}

}  // namespace
}  // namespace engine
