// The pre-level shop: buying and returning with the plus and minus rules,
// selection with the overlay and its taps, the item animations, the most of a
// kind, the start button and the keys.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "LevelMapTestWorld.h"
#include "engine/core/TweenManager.h"
#include "engine/ui/Image.h"
#include "shell/Session.h"

namespace game {
namespace {

// Opens the shop for level 1 before each test, then taps items, buttons, the overlay and keys and
// checks the purse, the stored counts and what the shop shows. A purchase needs a selected item:
// the selection brings up the overlay, and plus and minus then act on that item. Coins go through
// the game manager, while bonus counts live in the store and outlast the shop. Tests that need a
// certain count or purse set it before the tap that selects the item, since the buttons are
// checked right after that tap.
class PanelShopTest : public testing::LevelMapTestWorld {
  protected:
    void SetUp() override {
        LevelMapTestWorld::SetUp();
        OpenShop(1);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // shop that is not there.
        ASSERT_TRUE(Shown(shop()));
    }
    ItemShop& rocket() { return Item(TypeBonus::Rocket); }
    engine::Button& plus() { return *shop().btnPlus; }
    engine::Button& minus() { return *shop().btnMinus; }
    // ChangeCoin takes a difference, so from 50 coins a wish for 300 passes +250.
    void SetCoins(int32_t n) { gm().ChangeCoin(n - gm().coin); }
    bool Selected(ItemShop& item) { return shop().itemSelect.get() == &item; }
    // The pulse and spin run: the picture is off its size, or the glow off its turn, a moment later.
    bool Animating(ItemShop& item) {
        // The call itself moves the game on by 0.15 s, time for a running pulse or spin to leave
        // its rest value. Either one is enough.
        Frames(9);
        return item.img->gameObject().localScale().x > 1.001f ||
               item.imgEff->gameObject().localRotation() > 1;
    }
};

TEST_F(PanelShopTest, OffersEveryBonusKindAtItsTuningPriceWithNothingSelected) {
    ASSERT_EQ(shop().items.size(), 6u);
    for (TypeBonus k : {TypeBonus::Bullet1, TypeBonus::Bullet2, TypeBonus::Bullet3, TypeBonus::BulletAll,
                        TypeBonus::Upgrade, TypeBonus::Rocket}) {
        ItemShop& item = Item(k);
        // The value of the bonus kind is the index into the price table, so the two must keep the
        // same order.
        EXPECT_EQ(item.price, gm().config.priceBonus[static_cast<size_t>(k)]);
        EXPECT_EQ(item.txtCoin->text(), std::to_string(item.price));
        EXPECT_EQ(item.txtCount->text(), "x0");
        EXPECT_FALSE(Animating(item));
    }
    // The sums in the tests below rest on this price of 100.
    EXPECT_EQ(rocket().price, 100);
    EXPECT_EQ(shop().itemSelect.get(), nullptr);
    EXPECT_FALSE(shop().goBg->activeSelf());
    EXPECT_FALSE(shop().trnSelect->activeSelf());
    EXPECT_EQ(shop().txtTitle->text(), "LEVEL 1");
}

// Before anything is selected each slot says which bonus it is and what it does, each its own.
TEST_F(PanelShopTest, EverySlotNamesItsBonusAndWhatItDoesBeforeItIsSelected) {
    ASSERT_EQ(shop().itemSelect.get(), nullptr);
    std::set<std::string> seen;
    for (const engine::Handle<ItemShop>& h : shop().items) {
        engine::GameObject& slot = h->gameObject();
        for (const char* part : {"txtName", "txtDoes"}) {
            SCOPED_TRACE(std::string(slot.name()) + "/" + part);
            engine::GameObject* o = slot.FindChild(part);
            ASSERT_NE(o, nullptr);
            EXPECT_TRUE(o->activeInHierarchy());
            const engine::Text* t = o->GetComponent<engine::Text>();
            ASSERT_NE(t, nullptr);
            EXPECT_FALSE(t->text().empty());
            EXPECT_TRUE(seen.insert(t->text()).second) << "said by two slots: " << t->text();
        }
    }
}

TEST_F(PanelShopTest, PlusOnlyWhileThePurseExceedsThePrice) {
    struct Case {
        int32_t coins;
        bool plusAtFirst;
        int32_t bought, left;  // after pressing plus twice
    };
    // The purse must be greater than the price, not equal to it. With 100 coins nothing can be
    // bought; 101 buys one and leaves 1; 250 goes to 150 and then 50, where the next purchase is
    // refused.
    for (const Case c :
         {Case{100, false, 0, 100}, Case{101, true, 1, 1}, Case{250, true, 2, 50}, Case{99, false, 0, 99}}) {
        SCOPED_TRACE(c.coins);
        store->SetInt("Rocket", 0);
        SetCoins(c.coins);
        // The rocket may still be selected from the case before, and a tap on a selected item
        // deselects it.
        shop().UnSelect();
        Tap(rocket());
        ASSERT_TRUE(Selected(rocket()));
        EXPECT_EQ(plus().interactable(), c.plusAtFirst);
        EXPECT_FALSE(minus().interactable());
        // Both taps are made in every case, also on a disabled button, where they must change
        // nothing.
        Tap(plus());
        Tap(plus());
        EXPECT_EQ(Bought(TypeBonus::Rocket), c.bought);
        EXPECT_EQ(gm().coin, c.left);
        EXPECT_EQ(Saved(keys::Coin), c.left);
        EXPECT_FALSE(plus().interactable()) << "a purse at or below the price";
        EXPECT_EQ(minus().interactable(), c.bought > 0);
    }
}

// Two level buttons pressed within one press pulse: the shop opens on the first, titled so, and
// starts that level.
TEST_F(PanelShopTest, ASecondLevelPressedDuringTheFirstsPulseChangesNothing) {
    shop().Close();
    store->SetInt("max", 2);
    gm().ChangeState(Scene::HOME);
    OpenMap();
    ASSERT_TRUE(Level(2).interactable());
    Press(&Level(1).gameObject());
    Press(&Level(2).gameObject());
    app.RunFor(0.5f);
    ASSERT_TRUE(Shown(shop()));
    EXPECT_EQ(shop().txtTitle->text(), "LEVEL 1");
    EXPECT_EQ(gm().level, 1);
    EXPECT_EQ(Saved(keys::Level), 1);
}

TEST_F(PanelShopTest, APlusThePurseCannotPayShakesAndSaysWhatIsMissing) {
    struct Case {
        int32_t coins;
        const char* line;
    };
    for (const Case c : {Case{60, "NEED 40 MORE COINS"}, Case{99, "NEED 1 MORE COIN"}}) {
        SCOPED_TRACE(c.coins);
        SetCoins(c.coins);
        shop().UnSelect();
        Tap(rocket());
        ASSERT_FALSE(plus().interactable());
        const float x = plus().gameObject().localPosition().x;
        Tap(plus());
        EXPECT_EQ(shop().txtInfo->text(), c.line);
        EXPECT_EQ(Bought(TypeBonus::Rocket), 0);
        EXPECT_EQ(gm().coin, c.coins);
        Frames(60);
        EXPECT_FALSE(shop().plusShaking());
        EXPECT_FLOAT_EQ(plus().gameObject().localPosition().x, x) << "back where it was";
    }
    // The key for plus answers the same way.
    SetCoins(10);
    shop().UnSelect();
    Tap(rocket());
    Key(engine::Key::Plus);
    EXPECT_EQ(shop().txtInfo->text(), "NEED 90 MORE COINS");
}

TEST_F(PanelShopTest, TwoRocketsCostTwoHundredAndAReturnRefundsOneHundred) {
    SetCoins(300);
    Tap(rocket());
    Tap(plus());
    Tap(plus());
    EXPECT_EQ(gm().coin, 100);
    EXPECT_EQ(rocket().txtCount->text(), "x2");
    Tap(minus());
    EXPECT_EQ(gm().coin, 200);
    EXPECT_EQ(Bought(TypeBonus::Rocket), 1);
    EXPECT_EQ(rocket().txtCount->text(), "x1");
    Tap(minus());
    EXPECT_FALSE(minus().interactable());
    // The argument follows the purse, not the count: +1 returns an item and gives coins back, -1
    // buys one. It is called directly because the disabled minus button would swallow a tap.
    shop().ChangeValue(+1);  // returning what is not there does nothing
    EXPECT_EQ(gm().coin, 300);
    EXPECT_EQ(Bought(TypeBonus::Rocket), 0);
    // The counts stay for the next visit.
    Tap(plus());
    shop().Close();
    OpenShop(1);
    EXPECT_EQ(rocket().txtCount->text(), "x1");
}

TEST_F(PanelShopTest, NoMoreThanTheMostOfAKind) {
    // One below the limit, with a purse large enough that only the limit can switch plus off.
    store->SetInt("Upgrade", keys::MaxBonusCount - 1);
    SetCoins(10000);
    ItemShop& up = Item(TypeBonus::Upgrade);
    Tap(up);
    ASSERT_TRUE(plus().interactable());
    Tap(plus());
    EXPECT_EQ(Bought(TypeBonus::Upgrade), keys::MaxBonusCount);
    EXPECT_FALSE(plus().interactable());
    const int32_t coins = gm().coin;
    // Goes round the disabled button: ChangeValue has to hold the limit itself and must not take
    // coins for an item it does not add.
    shop().ChangeValue(-1);
    EXPECT_EQ(Bought(TypeBonus::Upgrade), keys::MaxBonusCount);
    EXPECT_EQ(gm().coin, coins);
    EXPECT_EQ(up.txtCount->text(), "x99");
}

TEST_F(PanelShopTest, SelectionShowsTheOverlayAndAnimatesOnlyTheSelectedItem) {
    ItemShop& laser = Item(TypeBonus::Bullet1);
    Tap(laser);
    ASSERT_TRUE(Selected(laser));
    EXPECT_TRUE(shop().goBg->activeSelf());
    EXPECT_TRUE(shop().trnSelect->activeSelf());
    EXPECT_EQ(shop().txtInfo->text(), "RED LASER GIFT");
    // The item stands over the overlay, the overlay over the others.
    engine::GameObject* items = laser.gameObject().parent();
    EXPECT_EQ(items->GetChild(items->childCount() - 1), &laser.gameObject());
    EXPECT_EQ(items->GetChild(items->childCount() - 2), shop().goBg.get());
    EXPECT_TRUE(Animating(laser));
    EXPECT_FALSE(Animating(rocket()));

    Tap(laser);  // the selected one again: deselected and still
    EXPECT_FALSE(Selected(laser));
    EXPECT_FALSE(shop().goBg->activeSelf());
    EXPECT_FLOAT_EQ(laser.img->gameObject().localScale().x, 1);
    EXPECT_FLOAT_EQ(laser.imgEff->gameObject().localRotation(), 0);
    EXPECT_FALSE(Animating(laser));
    Tap(laser);
    EXPECT_TRUE(Animating(laser)) << "the animations resume with the selection";
}

TEST_F(PanelShopTest, TapsOnTheOverlaySwitchDeselectOrClose) {
    ItemShop& laser = Item(TypeBonus::Bullet1);
    Tap(laser);
    Tap(rocket());  // under the overlay: another item
    EXPECT_TRUE(Selected(rocket()));
    EXPECT_FALSE(Animating(laser));
    EXPECT_TRUE(Animating(rocket()));

    const engine::Rect frame = engine::RectTransform::Of(*shop().frame).CanvasRect();
    TapAt({frame.center().x, frame.yMax() - 30});  // inside the frame, on no item
    EXPECT_EQ(shop().itemSelect.get(), nullptr);
    EXPECT_TRUE(Shown(shop()));

    Tap(rocket());
    TapAt({frame.center().x, frame.yMax() + 40});  // outside the frame
    EXPECT_FALSE(Shown(shop()));
    EXPECT_TRUE(Shown(map())) << "the map is there again";

    // With nothing selected a tap outside the frame closes it too, and the map under it is not
    // pressed.
    store->SetInt("max", 2);
    OpenShop(1);
    TapAt(engine::RectTransform::Of(Level(2).gameObject()).CanvasRect().center());
    EXPECT_FALSE(Shown(shop()));
    EXPECT_EQ(Saved(keys::Level), 1);
    EXPECT_EQ(Session::Of(w).scene, Scene::SELECTLEVEL);
}

TEST_F(PanelShopTest, StartHidesTheShopAndStartsTheLevel) {
    Tap(*shop().btnStart);
    EXPECT_FALSE(Shown(shop()));
    EXPECT_EQ(Session::Of(w).scene, Scene::GAMEPLAY);
    EXPECT_EQ(gm().level, 1);
}

TEST_F(PanelShopTest, KeysSelectBuyReturnAndStart) {
    SetCoins(500);
    PressKey(engine::Key::Right);  // nothing selected: the first item
    ASSERT_TRUE(Selected(Item(TypeBonus::Bullet1)));
    PressKey(engine::Key::Right);
    EXPECT_TRUE(Selected(Item(TypeBonus::Bullet2)));
    PressKey(engine::Key::Down);
    EXPECT_TRUE(Selected(Item(TypeBonus::Upgrade)));
    PressKey(engine::Key::Right);
    ASSERT_TRUE(Selected(rocket()));
    PressKey(engine::Key::Plus);
    PressKey(engine::Key::Plus);
    PressKey(engine::Key::Minus);
    EXPECT_EQ(Bought(TypeBonus::Rocket), 1);
    EXPECT_EQ(gm().coin, 400);
    PressKey(engine::Key::Escape);
    EXPECT_FALSE(Shown(shop()));
    EXPECT_EQ(Session::Of(w).scene, Scene::SELECTLEVEL);

    OpenShop(1);
    PressKey(engine::Key::Enter);
    EXPECT_EQ(Session::Of(w).scene, Scene::GAMEPLAY);
}

}  // namespace
}  // namespace game
