// The upgrade tracks on the real shop screen: values, prices, pips, when the
// buttons can be used, purchases, the full track and the track not on sale.

#include "menus/UpgradeManager.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scene/BootedGame.h"
#include "shell/SavedKeys.h"
#include "shell/Session.h"

namespace game::testing {
namespace {

using engine::GameObject;

class UpgradeManagerTest : public BootedGame {
  protected:
    void SetUp() override {
        // The base comes first, because gm() belongs to the game it boots.
        BootedGame::SetUp();
        GameConfig& c = gm().config;
        // The index is the level. Power starts at level 1 in these tests, so the first price
        // charged is 100 and the 5 at index 0 is not used.
        c.valuePower = {1.f, 1.5f, 2.f, 2.25f, 3.f};
        c.pricePower = {5, 100, 200, 300, 400};
        // This track is shorter on purpose: its last level is 2 where the other's is 4, so mixing
        // up the two tracks shows.
        c.valueMax = {0.f, 1.f, 2.f};
        c.priceMax = {50, 80, 90};
    }
    void OpenShop() {
        gm().ChangeState(Scene::SHOP);
        // One frame lets the shop come up before its objects are looked for.
        app.RunFrames(1);
    }
    UpgradeManager& up() { return *Screen("ShopManager")->GetComponent<UpgradeManager>(); }
    std::string Text(std::string_view track, const char* name) {
        // The card is found first and the label inside it, because both tracks have a label of the
        // same name.
        GameObject* card = Screen("ShopManager")->FindChild(track);
        return card->FindDeep(name)->GetComponent<engine::Text>()->text();
    }
    std::string Price(std::string_view button) {
        return On("ShopManager", button)->FindChild("TxtPrice")->GetComponent<engine::Text>()->text();
    }
    bool Usable(std::string_view button) {
        return On("ShopManager", button)->GetComponent<engine::Button>()->interactable();
    }
    int Lit(std::string_view track) {
        GameObject* pips = Screen("ShopManager")->FindChild(track)->FindChild("Pips");
        int n = 0;
        for (size_t i = 0; i < pips->childCount(); ++i) {
            const std::string& s = pips->GetChild(i)->GetComponent<engine::Image>()->sprite();
            if (s == "pip_on") {
                // While the lit pips are unbroken from the left, n equals i at each of them. With
                // on, off, on the third has i = 2 but n = 1, and the check fails.
                EXPECT_EQ(n, static_cast<int>(i)) << "lit pips come first";
                ++n;
            }
        }
        return n;
    }
};

TEST(UpgradeValueText, ShortestDecimalWithAPlusSign) {
    // Zeros may be dropped only after a decimal point: 2.0 becomes +2, but 10 must keep its zero.
    const std::pair<float, const char*> cases[] = {{1.5f, "+1.5"},   {2.f, "+2"}, {1.2f, "+1.2"},
                                                   {2.25f, "+2.25"}, {0.f, "+0"}, {10.f, "+10"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(UpgradeManager::ValueText(v), text) << v;
}

TEST_F(UpgradeManagerTest, ATrackShowsItsLevelsValuePriceAndPipsAndEachPurchaseMovesItOn) {
    gm().ChangeCoin(1000);
    OpenShop();
    // Level 1 of 5: the value and price at index 1, (1 x 10) / 5 = 2 pips.
    EXPECT_EQ(Text("Power", "TxtValue"), "+1.5");
    EXPECT_EQ(Price("BtnUpgradePower"), "100");
    EXPECT_EQ(Lit("Power"), 2);

    struct Step {
        const char* value;
        const char* price;
        int pips;
        int32_t coin;
    };
    // Each row is the state after one tap, which pays the price shown before it: 1000 - 100 = 900
    // at level 2 with (2 x 10) / 5 = 4 pips, then 900 - 200 = 700 at level 3 with 6.
    const Step steps[] = {{"+2", "200", 4, 900}, {"+2.25", "300", 6, 700}};
    for (const Step& s : steps) {
        Tap(On("ShopManager", "BtnUpgradePower"));
        EXPECT_EQ(Text("Power", "TxtValue"), s.value);
        EXPECT_EQ(Price("BtnUpgradePower"), s.price);
        EXPECT_EQ(Lit("Power"), s.pips);
        EXPECT_EQ(gm().coin, s.coin);
    }
    EXPECT_EQ(ReadKey(w, keys::Power), 3);
    // The last purchase fills the track: nothing more to buy, no texts.
    Tap(On("ShopManager", "BtnUpgradePower"));
    EXPECT_EQ(ReadKey(w, keys::Power), 4);
    // 700 - 300 = 400, which would just cover the 400 at index 4. So the button is out of use
    // because the track is full, not for lack of coins.
    EXPECT_EQ(gm().coin, 400);
    EXPECT_FALSE(Usable("BtnUpgradePower"));
    EXPECT_EQ(Text("Power", "TxtValue"), "");
    EXPECT_EQ(Price("BtnUpgradePower"), "");
    // The usual sum would give (4 x 10) / 5 = 8 at the last level, so a full track needs its own
    // case to light all ten.
    EXPECT_EQ(Lit("Power"), 10) << "a full track shows every pip";
    EXPECT_TRUE(On("ShopManager", "BtnUpgradePower")->FindChild("Full")->activeSelf());
    EXPECT_FALSE(On("ShopManager", "BtnUpgradeMax")->FindChild("Full")->activeSelf());
    Tap(On("ShopManager", "BtnUpgradePower"));
    EXPECT_EQ(ReadKey(w, keys::Power), 4);
    EXPECT_EQ(gm().coin, 400);
}

TEST_F(UpgradeManagerTest, TheButtonIsUsableExactlyWhenThePurseCoversThePrice) {
    // One coin short of the price of 100, to test the exact limit.
    gm().ChangeCoin(99);
    OpenShop();
    EXPECT_FALSE(Usable("BtnUpgradePower"));
    Tap(On("ShopManager", "BtnUpgradePower"));
    EXPECT_EQ(ReadKey(w, keys::Power), 1) << "a tap on a button out of use buys nothing";
    // ...but answers: the button shakes, and the line under the tracks says what is missing.
    EXPECT_EQ(Screen("ShopManager")->FindChild("TxtNeed")->GetComponent<engine::Text>()->text(),
              "NEED 1 MORE COIN");
    gm().ChangeCoin(1);  // now exactly the price
    // No frame is run after the purse changes, so the button has to follow the change at once
    // while the shop is open.
    EXPECT_TRUE(Usable("BtnUpgradePower"));
    Tap(On("ShopManager", "BtnUpgradePower"));
    EXPECT_EQ(gm().coin, 0);
    EXPECT_EQ(ReadKey(w, keys::Power), 2);
    // The line is empty again although the next level costs 200 and the purse holds 0: it answers
    // a tap and does not simply follow the purse.
    EXPECT_EQ(Screen("ShopManager")->FindChild("TxtNeed")->GetComponent<engine::Text>()->text(), "");
    EXPECT_FALSE(Usable("BtnUpgradePower"));
}

TEST_F(UpgradeManagerTest, ASecondPressDuringThePulseBuysNothingMore) {
    gm().ChangeCoin(150);
    OpenShop();
    engine::Button* b = On("ShopManager", "BtnUpgradePower")->GetComponent<engine::Button>();
    // Both clicks come with no frame between them, so the second falls inside the pulse. The 0.3 s
    // afterwards gives a delayed purchase time to land, and only one price is gone: 150 - 100 =
    // 50.
    b->Click();
    b->Click();
    app.RunFor(0.3f);
    EXPECT_EQ(ReadKey(w, keys::Power), 2);
    EXPECT_EQ(gm().coin, 50);
}

TEST_F(UpgradeManagerTest, ASavedLevelBeyondTheTrackIsBroughtBackToItsLast) {
    // Level 9 is past the last index, 4, and is corrected in the save itself, not just on the
    // screen. The other track's 2 is already its last level and stays.
    store->SetInt("power", 9);
    store->SetInt("maxpower", 2);
    gm().ChangeCoin(1000);
    OpenShop();
    EXPECT_EQ(ReadKey(w, keys::Power), 4);
    EXPECT_FALSE(Usable("BtnUpgradePower"));
    EXPECT_EQ(Text("Power", "TxtValue"), "");
    EXPECT_EQ(ReadKey(w, keys::MaxPower), 2);
    EXPECT_FALSE(Usable("BtnUpgradeMax"));
    EXPECT_EQ(Price("BtnUpgradeMax"), "");
}

TEST_F(UpgradeManagerTest, TheMaxTrackIsNotOnSaleAndAPressSpendsNothing) {
    store->SetInt("maxpower", 1);  // bought before the track was closed
    gm().ChangeCoin(1000);
    OpenShop();
    // Kept in a variable because the same label is checked again once the track is on sale.
    GameObject* soon = On("ShopManager", "BtnUpgradeMax")->FindChild("Soon");
    EXPECT_TRUE(soon->activeSelf()) << "the button says the track is coming";
    EXPECT_FALSE(On("ShopManager", "BtnUpgradeMax")->FindChild("Full")->activeSelf());
    EXPECT_FALSE(Usable("BtnUpgradeMax"));
    EXPECT_EQ(Price("BtnUpgradeMax"), "");
    EXPECT_EQ(Text("Max", "TxtValue"), "+1") << "the level bought is kept and shown";
    // Level 1 of 3 lights (1 x 10) / 3 = 3 pips, as the division drops the remainder.
    EXPECT_EQ(Lit("Max"), 3);
    Tap(On("ShopManager", "BtnUpgradeMax"));
    // This call goes past the button and its usable state, so the refusal has to be in the method
    // too.
    up().ClickUpgradeMax();  // even when called straight
    app.RunFor(0.3f);
    EXPECT_EQ(gm().coin, 1000);
    EXPECT_EQ(ReadKey(w, keys::MaxPower), 1);
    gm().ChangeCoin(5);
    EXPECT_FALSE(Usable("BtnUpgradeMax")) << "a change of purse does not open it";
    EXPECT_FALSE(On("ShopManager", "BtnUpgradePower")->FindChild("Soon")->activeSelf());

    // Put on sale, the same track sells its next level.
    up().onSaleMax = true;
    // The flag is set before this call, which brings the card up to date with it: the label goes
    // and the price at index 1 appears.
    up().LoadMax();
    EXPECT_FALSE(soon->activeSelf());
    EXPECT_EQ(Price("BtnUpgradeMax"), "80");
    Tap(On("ShopManager", "BtnUpgradeMax"));
    // The purse held 1000 + 5, so 1005 - 80 = 925.
    EXPECT_EQ(gm().coin, 925);
    EXPECT_EQ(ReadKey(w, keys::MaxPower), 2);
}

TEST_F(UpgradeManagerTest, TheShopPurseAndTheWayBack) {
    gm().ChangeCoin(42);
    OpenShop();
    EXPECT_EQ(On("ShopManager", "TxtCoin")->GetComponent<engine::Text>()->text(), "42");
    // There are two ways home, the key and the button, so the shop is opened a second time to try
    // the other.
    Key(engine::Key::Escape);
    app.RunFor(0.25f);
    EXPECT_EQ(Session::Of(w).scene, Scene::HOME);
    OpenShop();
    Tap(On("ShopManager", "BtnBack"));
    EXPECT_EQ(Session::Of(w).scene, Scene::HOME);
}

}  // namespace
}  // namespace game::testing
