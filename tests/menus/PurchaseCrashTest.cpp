// A purchase is one write: the game killed between writing the item and writing the coins leaves
// both on disk or neither, in the upgrade shop and in the pre-level shop, buying and returning.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <string>

#include "LevelMapTestWorld.h"
#include "engine/core/TempDir.h"
#include "engine/storage/SqliteKeyValueStore.h"

namespace game {
namespace {

// The real save, with the process killed when the game is about to make its n-th write.
class KilledAtWrite final : public engine::KeyValueStore {
  public:
    KilledAtWrite(std::shared_ptr<engine::SqliteKeyValueStore> store, int killAt)
        : store_(std::move(store)), killAt_(killAt) {}
    bool HasKey(std::string_view key) const override { return store_->HasKey(key); }
    int32_t GetInt(std::string_view key, int32_t def) const override { return store_->GetInt(key, def); }
    void SetInt(std::string_view key, int32_t value) override {
        if (++writes_ == killAt_) ::raise(SIGKILL);
        store_->SetInt(key, value);
    }
    void DeleteKey(std::string_view key) override {
        if (++writes_ == killAt_) ::raise(SIGKILL);
        store_->DeleteKey(key);
    }
    void BeginGroup() override { store_->BeginGroup(); }
    void EndGroup() override { store_->EndGroup(); }

  private:
    std::shared_ptr<engine::SqliteKeyValueStore> store_;
    int killAt_;
    int writes_ = 0;
};

class PurchaseCrashTest : public testing::LevelMapTestWorld {
  public:
    // The purchases, as a player makes them.
    void UpgradePower() {
        gm().ChangeState(Scene::SHOP);
        Frames(1);
        Tap(On("ShopManager", "BtnUpgradePower"));
    }
    void BuyRocket() {
        OpenShop(1);
        Tap(Item(TypeBonus::Rocket));
        Tap(*shop().btnPlus);
    }
    void ReturnRocket() {
        BuyRocket();
        Tap(*shop().btnPlus);
        Tap(*shop().btnMinus);
    }

  protected:
    testing_support::TempDir dir_;
    int runs_ = 0;

    struct Outcome {
        bool killed;
        int32_t item, coin;
        bool operator==(const Outcome& o) const { return item == o.item && coin == o.coin; }
    };
    // Runs the purchase in a child process on a fresh save holding 1000 coins, killed as it is
    // about to make write killAt (0: never); what the save holds afterwards.
    Outcome Run(const SavedKey& item, int killAt, void (PurchaseCrashTest::*purchase)()) {
        const std::filesystem::path file = dir_ / ("save" + std::to_string(++runs_) + ".db");
        const pid_t child = ::fork();
        if (child == 0) {
            auto saved = std::make_shared<engine::SqliteKeyValueStore>(file);
            saved->SetInt(keys::Coin.name, 1000);
            w.SetService<engine::KeyValueStore>(std::make_shared<KilledAtWrite>(saved, killAt));
            (this->*purchase)();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const engine::SqliteKeyValueStore after(file);
        return {WIFSIGNALED(status), after.GetInt(item.name, item.defaultValue),
                after.GetInt(keys::Coin.name, -1)};
    }
};

TEST_F(PurchaseCrashTest, AKillBetweenTheItemAndTheCoinsLeavesBothOrNeither) {
    gm().ChangeCoin(1000 - gm().coin);
    const struct {
        const char* name;
        const SavedKey& item;
        void (PurchaseCrashTest::*purchase)();
    } cases[] = {
        {"upgrade", keys::Power, &PurchaseCrashTest::UpgradePower},
        {"pre-level shop, buying", keys::BonusKey(TypeBonus::Rocket), &PurchaseCrashTest::BuyRocket},
        {"pre-level shop, returning", keys::BonusKey(TypeBonus::Rocket), &PurchaseCrashTest::ReturnRocket},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome done = Run(c.item, 0, c.purchase);
        ASSERT_FALSE(done.killed);
        ASSERT_LT(done.coin, 1000) << "the purchase went through";
        // Every write of the purchase in turn: the save holds one of the states a player may see.
        int kills = 0;
        for (int at = 1; at <= 12; ++at) {
            SCOPED_TRACE("killed at write " + std::to_string(at));
            const Outcome o = Run(c.item, at, c.purchase);
            if (!o.killed) break;
            ++kills;
            const bool consistent = (o.item - c.item.defaultValue) * (1000 - done.coin) ==
                                    (done.item - c.item.defaultValue) * (1000 - o.coin);
            EXPECT_TRUE(consistent) << "item " << o.item << ", coins " << o.coin;
        }
        EXPECT_GE(kills, 2) << "both writes were reached";
    }
}

}  // namespace
}  // namespace game
