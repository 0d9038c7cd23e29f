// What the play field shows in answer to play, through the whole game booted
// headless: hit flashes and sparks where the ship's bullets land, score
// pop-ups where points are earned, and the rocket's flash and shake, which the
// reduced-flashing setting turns off.

#include "session/FieldFeedback.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "enemies/Chicken.h"
#include "enemies/HitFlash.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "player/Item.h"
#include "player/PlayerController.h"
#include "scene/GameBoot.h"
#include "scene/PlayerScene.h"
#include "scene/SoundBank.h"
#include "session/GamePlay.h"
#include "session/GamePlayManager.h"
#include "shell/GameManager.h"

namespace game {
namespace {

// Boots the game into a headless world and plays level 1, polling the feedback objects frame by
// frame because their effects last only moments. SetUp installs the services and then boots;
// Play() must come next, since it waits out the loading screen and returns the FieldFeedback
// instance the tests inspect. The settings store stays in a member, so a test can change a setting
// after the boot.
class FieldFeedbackTest : public ::testing::Test {
  protected:
    engine::HeadlessApp app;
    // A reference into app, so app has to be declared first: members are initialised in the order
    // of their declaration.
    engine::World& w = app.world();
    std::shared_ptr<engine::MemoryKeyValueStore> store = std::make_shared<engine::MemoryKeyValueStore>();

    void SetUp() override {
        // Built once for all tests in the process; each test's world gets its own copy below.
        static const SoundBank bank = BuildSoundBank();
        // Registered under the interface type and before BootGame, so that the booting game can
        // find it.
        w.SetService<engine::KeyValueStore>(store);
        w.SetService<engine::AudioDevice>(std::make_shared<engine::HeadlessAudioDevice>());
        w.SetService(std::make_shared<SoundBank>(bank));
        BootGame(w);
        app.RunFrames(2);
    }
    // Level 1, from its loading screen into play.
    FieldFeedback& Play() {
        GameManager& gm = GameManager::Instance();
        gm.level = 1;
        gm.ChangeState(Scene::GAMEPLAY);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function
        // returns a reference.
        EXPECT_TRUE(
            app.RunUntil([] { return GamePlay::Instance && !GamePlay::Instance->IsLoadingShown(); }, 30));
        EXPECT_NE(FieldFeedback::Instance, nullptr);
        return *FieldFeedback::Instance;
    }
    engine::Vec2 shake() { return engine::Camera::Of(w).shake(); }
    void Rocket() {
        engine::Input& in = *engine::Input::Get(w);
        // The key is down for one frame and up for the next, so the game sees both the press and
        // the release.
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
    // No input is fed: the ship fires by itself. The two flags latch with |=, since a flash and a
    // spark need not fall in the same frame.
    ASSERT_TRUE(app.RunUntil(
        [&] {
            // Gathered anew each time, because enemies come and go and an old pointer might
            // outlive its object.
            flashes.clear();
            for (auto& root : w.roots()) root->GetComponentsInChildren<HitFlash>(flashes, false);
            for (HitFlash* f : flashes) flashed |= f->flashing();
            for (auto& b : fx.bursts) sparked |= b->isPlaying();
            return flashed && sparked;
        },
        20));
}

TEST_F(FieldFeedbackTest, PointsPopUpWhereTheyAreEarnedAndFadeAway) {
    FieldFeedback& fx = Play();
    PlayerController& ship = *PlayerController::Instance;
    // A gold coin dropped on the ship (its shield is still up: 2 points).
    engine::GameObject* coin = w.Instantiate(ItemTemplate(TypeItem::Gold), ship.gameObject().parent());
    coin->GetComponent<Item>()->typeItem = TypeItem::Gold;
    // The expected text is worked out from the score's change, so the test holds whatever a coin
    // is worth.
    const int32_t score = GamePlayManager::Instance->score;
    coin->GetComponent<Item>()->Init(ship.gameObject().position() + engine::Vec3{0, 0.3f, 0},
                                     TypeBullet::None);
    ASSERT_TRUE(app.RunUntil([&] { return GamePlayManager::Instance->score > score; }, 3));
    const int32_t earned = GamePlayManager::Instance->score - score;
    engine::Text* shown = nullptr;
    // Pop-ups stay in the list when they are over; being active is what tells one in use.
    for (auto& p : fx.popups)
        if (p->gameObject().activeSelf()) shown = p.get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), "+" + std::to_string(earned));
    EXPECT_LT((shown->gameObject().position() - ship.gameObject().position()).Magnitude(), 1.5f);
    app.RunFor(FieldFeedback::kPopupSeconds + 0.05f);
    EXPECT_FALSE(shown->gameObject().activeSelf());
}

TEST_F(FieldFeedbackTest, TheBlastFlashesAndShakesUnlessFlashingIsReduced) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        // Both passes share one world and store, so the setting is written each time, before the
        // level starts.
        store->SetInt("reducedFlashing", reduced ? 1 : 0);
        FieldFeedback& fx = Play();
        // A new session has no rocket, so one is given to fire.
        GamePlayManager::Instance->SetRocket(1);
        Rocket();
        bool shook = false, flashed = false;
        // The predicate returns false on purpose: RunUntil then runs the whole 2.5 s and serves to
        // look at shake and flash along the way.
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
        GameManager::Instance().ChangeState(Scene::HOME);
        app.RunFrames(2);
    }
}

}  // namespace
}  // namespace game
