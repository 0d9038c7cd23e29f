// What the play field shows in answer to play, through the whole game booted
// headless: hit flashes and sparks where the ship's bullets land, score
// pop-ups where points are earned, and the rocket's flash and shake, which the
// reduced-flashing setting turns off; all of it under the display's strip.

#include "shell/FieldFeedback.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "enemies/Chicken.h"
#include "enemies/HitFlash.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "frontends/headless/HeadlessApp.h"
#include "player/Item.h"
#include "player/PlayerController.h"
#include "scene/GameBoot.h"
#include "scene/PlayerScene.h"
#include "scene/SoundBank.h"
#include "session/GamePlay.h"
#include "session/GamePlayManager.h"
#include "shell/GameManager.h"
#include "shell/Settings.h"

namespace game {
namespace {

// Boots the real game on an in-memory store and a headless audio device. A test calls Play to
// reach a running level and then watches the feedback object, polling frame by frame where the
// effects are short-lived.
class FieldFeedbackTest : public ::testing::Test {
  protected:
    engine::HeadlessApp app;
    engine::World& w = app.world();
    std::shared_ptr<engine::MemoryKeyValueStore> store = std::make_shared<engine::MemoryKeyValueStore>();

    void SetUp() override {
        // Static, so the bank is built once for all tests of the class; each world then gets its
        // own copy.
        static const SoundBank bank = BuildSoundBank();
        // The services go in before BootGame, so that the boot already finds the store, the audio
        // device and the sound bank.
        w.SetService<engine::KeyValueStore>(store);
        w.SetService<engine::AudioDevice>(std::make_shared<engine::HeadlessAudioDevice>());
        w.SetService(std::make_shared<SoundBank>(bank));
        BootGame(w);
        app.RunFrames(2);
    }
    // Level 1, from its loading screen into play.
    FieldFeedback& Play() {
        GameManager& gm = GameManager::Instance(w);
        gm.level = 1;
        gm.ChangeState(Scene::GAMEPLAY);
        // GamePlay::In may still give null while the screen is changing, so it is tested before
        // use. An ASSERT cannot stand here, because it returns without a value and this method
        // returns a reference.
        EXPECT_TRUE(
            app.RunUntil([this] { return GamePlay::In(w) && !GamePlay::In(w)->IsLoadingShown(); }, 30));
        EXPECT_NE(FieldFeedback::In(w), nullptr);
        return *FieldFeedback::In(w);
    }
    engine::Vec2 shake() { return engine::Camera::Of(w).shake(); }
    // Holds Space for one frame and releases it for another, which makes one full press. Without
    // the second frame the release might go unseen.
    void Rocket() {
        engine::Input& in = *engine::Input::Get(w);
        in.FeedKey(engine::Key::Space, true);
        app.RunFrames(1);
        in.FeedKey(engine::Key::Space, false);
        app.RunFrames(1);
    }
};

TEST_F(FieldFeedbackTest, BulletsThatLandFlashTheEnemyAndSpark) {
    FieldFeedback& fx = Play();
    std::vector<HitFlash*> flashes;
    bool flashed = false, sparked = false;
    ASSERT_TRUE(app.RunUntil(
        [&] {
            // The vector is shared between polls, so it is emptied before the search fills it
            // again.
            flashes.clear();
            for (auto& root : w.roots()) root->GetComponentsInChildren<HitFlash>(flashes, false);
            // Both flags latch with |=, because a flash and a spark are brief and need not be seen
            // in the same frame. No key is fed: the ship's shots must land by themselves within
            // the 20 seconds.
            for (HitFlash* f : flashes) flashed |= f->flashing();
            for (auto& b : fx.bursts) sparked |= b->isPlaying();
            return flashed && sparked;
        },
        20));
}

TEST_F(FieldFeedbackTest, PointsPopUpWhereTheyAreEarnedAndFadeAway) {
    FieldFeedback& fx = Play();
    PlayerController& ship = *PlayerController::In(w);
    // A gold coin dropped on the ship (its shield is still up: 2 points).
    engine::GameObject* coin = w.Instantiate(ItemTemplate(TypeItem::Gold), ship.gameObject().parent());
    coin->GetComponent<Item>()->typeItem = TypeItem::Gold;
    // Read before the coin is set going, so that the difference later is what was earned since
    // then.
    const int32_t score = GamePlayManager::In(w)->score;
    // Starts the coin 0.3 above the ship, close enough to be caught within the 3 seconds allowed
    // below.
    coin->GetComponent<Item>()->Init(ship.gameObject().position() + engine::Vec3{0, 0.3f, 0},
                                     TypeBullet::None);
    ASSERT_TRUE(app.RunUntil([&] { return GamePlayManager::In(w)->score > score; }, 3));
    // The pop-up is compared with the real gain instead of a fixed number, so the test holds if
    // the worth of a coin changes.
    const int32_t earned = GamePlayManager::In(w)->score - score;
    engine::Text* shown = nullptr;
    // Pop-ups stay in the list when they are not shown; an active object marks the one in use.
    for (auto& p : fx.popups)
        if (p->gameObject().activeSelf()) shown = p.get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), "+" + std::to_string(earned));
    EXPECT_LT((shown->gameObject().position() - ship.gameObject().position()).Magnitude(), 1.5f);
    // A little more than the full life of a pop-up, so that rounding in the frame times cannot
    // leave it just alive.
    app.RunFor(FieldFeedback::kPopupSeconds + 0.05f);
    EXPECT_FALSE(shown->gameObject().activeSelf());
}

TEST_F(FieldFeedbackTest, AShowerOfRewardsShowsOneGrowingTotal) {
    FieldFeedback& fx = Play();
    // Collects the texts of the active pop-ups, so one comparison checks both their number and
    // what they say.
    auto shown = [&] {
        std::vector<std::string> out;
        for (auto& p : fx.popups)
            if (p->gameObject().activeSelf()) out.push_back(p->text());
        return out;
    };
    // Catches one after another at the ship: one pop-up whose number grows.
    fx.ScorePopup({0, -4, 0}, 3);
    app.RunFor(0.2f);
    fx.ScorePopup({0.3f, -4, 0}, 10);
    app.RunFor(0.2f);
    fx.ScorePopup({-0.2f, -3.9f, 0}, 15);
    // 3 + 10 + 15 = 28. The three points lie within a few tenths of each other and come 0.2 s
    // apart, so they share one pop-up.
    EXPECT_EQ(shown(), std::vector<std::string>{"+28"});
    // Points far away pop up on their own, and a total that faded starts afresh.
    fx.ScorePopup({2.5f, 3, 0}, 5);
    // This catch is more than 7 units from the last one, too far to join its total.
    EXPECT_EQ(shown().size(), 2u);
    app.RunFor(FieldFeedback::kPopupSeconds + 0.05f);
    EXPECT_TRUE(shown().empty());
    // Back at the first place after the fade: the text is +3 and not +31, so the old total is not
    // carried on.
    fx.ScorePopup({0, -4, 0}, 3);
    EXPECT_EQ(shown(), std::vector<std::string>{"+3"});
}

TEST_F(FieldFeedbackTest, TheBlastFlashesAndShakesUnlessFlashingIsReduced) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        // Written before Play, so the setting is in force when the level starts.
        SettingsOf(w).SetInt("reducedFlashing", reduced ? 1 : 0);
        FieldFeedback& fx = Play();
        // Makes sure there is a rocket to fire, whatever the ship starts with.
        GamePlayManager::In(w)->AddRocket(1);
        Rocket();
        bool shook = false, flashed = false;
        // The predicate returns false on purpose: the run lasts its full 2.5 s, looks at shake and
        // flash in each step, and leaves time for both to end before the checks below. The result
        // of RunUntil has no meaning here.
        app.RunUntil(
            [&] {
                shook |= shake().x != 0 || shake().y != 0;
                flashed |= fx.flash->enabled();
                return false;
            },
            2.5f);
        EXPECT_EQ(shook, !reduced);
        EXPECT_EQ(flashed, !reduced);
        EXPECT_EQ(shake(), (engine::Vec2{0, 0})) << "the shake settles";
        EXPECT_FALSE(fx.flash->enabled());
        // Leaves the level so that the second pass enters it anew under the other setting.
        GameManager::Instance(w).ChangeState(Scene::HOME);
        app.RunFrames(2);
    }
}

TEST_F(FieldFeedbackTest, APopUpAtTheTopDrawsUnderTheDisplaysStrip) {
    FieldFeedback& fx = Play();
    fx.ScorePopup({0, 5.9f, 0}, 5);  // where the strip is
    engine::GameObject* hud = w.Find("GamePlayManager")->FindChild("Hud");
    engine::GameObject* strip = hud->FindChild("Strip");
    engine::GameObject* field = w.Find("FieldCanvas");
    ASSERT_TRUE(strip && field);
    const engine::Rect r = engine::RectTransform::Of(*strip).CanvasRect();
    // The strip spans the top of the screen.
    EXPECT_NEAR(r.x, 0, 0.01f);
    EXPECT_NEAR(r.y, 0, 0.01f);
    EXPECT_NEAR(r.width, engine::Camera::kCanvasWidth, 0.01f);
    EXPECT_NEAR(r.height, 160, 0.01f);
    // The world's sprites draw before any canvas; of the canvases, the field's comes first.
    std::vector<engine::UIDrawItem> items;
    engine::Canvas::CollectDrawList(w, items);
    // stripAt starts at the list's size, meaning "not met yet". While it has that value the loop
    // is still below the strip, which is where the field's items must be; the other items of the
    // display must come later.
    size_t stripAt = items.size(), fieldItems = 0, popups = 0, hudItems = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const engine::GameObject& o = items[i].graphic->gameObject();
        if (&o == strip) stripAt = i;
        if (o.IsChildOf(field)) {
            EXPECT_EQ(stripAt, items.size()) << o.name() << " draws over the strip";
            ++fieldItems;
            // Adds 1 for a pop-up that is really visible. Idle ones may also be children of the
            // field and must not count.
            popups += o.name() == "Popup" && o.activeInHierarchy();
        } else if (o.IsChildOf(hud) && &o != strip) {
            EXPECT_LT(stripAt, i) << o.name() << " is hidden under the strip";
            ++hudItems;
        }
    }
    EXPECT_LT(stripAt, items.size());
    EXPECT_EQ(popups, 1u);
    // Without these counts the order checks in the loop would pass on a list that held no field or
    // display items at all.
    EXPECT_GT(fieldItems, 0u);
    EXPECT_GT(hudItems, 0u);
}

}  // namespace
}  // namespace game
