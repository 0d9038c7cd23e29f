/*
 * Writes saved keys through WriteKey and reads them back with ReadKey, to show that Max and High
 * keep the larger of the stored and asked values while Coin takes what it is given.
 */
#include "shell/SavedKeys.h"

#include <gtest/gtest.h>

#include "engine/storage/MemoryKeyValueStore.h"

namespace game {
namespace {

TEST(SavedKeys, ProgressKeysNeverGoDownWhateverTheCallerAsks) {
    struct Case {
        const SavedKey* key;
        int32_t stored, asked, expect;
    };
    const Case cases[] = {
        {&keys::Max, 10, 8, 10},    {&keys::Max, 10, 11, 11},           {&keys::Max, 10, 10, 10},
        {&keys::High, 900, 0, 900}, {&keys::High, 900, INT32_MIN, 900}, {&keys::High, 900, 901, 901},
        {&keys::Coin, 549, 0, 0},  // coins are spent: they may go down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key->name << " " << c.stored << " <- " << c.asked);
        engine::MemoryKeyValueStore store;
        store.SetInt(c.key->name, c.stored);
        WriteKey(store, *c.key, c.asked);
        EXPECT_EQ(ReadKey(store, *c.key), c.expect);
    }
    // HasKey is asked rather than ReadKey, because a write that stored the default itself would
    // read back the same as no write.
    engine::MemoryKeyValueStore fresh;
    WriteKey(fresh, keys::Max, 0);  // below the default of an absent key
    EXPECT_FALSE(fresh.HasKey("max"));
}

}  // namespace
}  // namespace game
