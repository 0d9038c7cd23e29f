// The menus as a tester opens them (--screen) and as a player with a keyboard
// goes through them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/SystemServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerBullet.h"
#include "player/WeaponPatterns.h"
#include "session/GamePlayManager.h"
#include "shell/GameManager.h"
#include "shell/SavedKeys.h"
#include "shell/Session.h"

namespace app {
namespace {

using game::GameManager;
using game::Scene;

// Opens the menus in a headless world and moves through them by tap, key and gamepad, reading the
// outcome from the session's scene, the shown objects, the saved keys and the system services.
// MenuWorld installs the services and builds the game on construction but steps no frame, so a
// test runs a few frames before it expects a scene. Its input helpers then step the world
// themselves, which lets a test check the result right after the call. The command-line test needs
// no world and only feeds the parser.
struct MenuWorld {
    engine::World w{5};
    Options o;

    // The screen has to be in the options before BuildGame uses them. EXPECT is used because
    // ASSERT returns from its function, which a constructor does not allow.
    explicit MenuWorld(std::string screen = "") {
        o.headless = true;
        o.screen = std::move(screen);
        std::string refusal;
        EXPECT_TRUE(InstallServices(w, o, refusal));
        BuildGame(w, o);
    }
    // Each step is a sixtieth of a second, so the 20 frames after a press come to a third of a
    // second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.Step(1.f / 60.f);
    }
    void Key(engine::Key k) {
        engine::Input& in = *engine::Input::Get(w);
        in.FeedKey(k, true);
        Frames(1);
        in.FeedKey(k, false);
        Frames(20);  // the press feedback
    }
    // A tap on the centre of the button `name` of the shown screen `screen`, then time for its
    // press feedback.
    void Tap(const char* screen, const char* name) {
        // The button is searched for under its screen, so a button of the same name on another
        // screen is not picked.
        engine::GameObject* s = w.Find(screen);
        ASSERT_NE(s, nullptr) << screen;
        engine::GameObject* b = s->FindDeep(name);
        ASSERT_NE(b, nullptr) << name;
        // The tap goes by position only, so a hidden button has to fail here before the tap lands
        // on whatever is shown there.
        ASSERT_TRUE(b->activeInHierarchy()) << name;
        const engine::Vec2 p = engine::RectTransform::Of(*b).CanvasRect().center();
        engine::Input& in = *engine::Input::Get(w);
        in.FeedPointer(2, engine::TouchPhase::Began, p);
        Frames(1);
        in.FeedPointer(2, engine::TouchPhase::Ended, p);
        Frames(20);
    }
    bool Shown(const char* name) {
        const engine::GameObject* o = w.Find(name);
        return o && o->activeInHierarchy();
    }
};

TEST(MenuScreens, TheScreenOptionOpensThatScreen) {
    struct Case {
        const char* screen;
        Scene scene;
        const char* panel;
    };
    const Case cases[] = {{"home", Scene::HOME, "HomeManager"},
                          {"map", Scene::SELECTLEVEL, "SelectLevelManager"},
                          {"shop", Scene::SHOP, "ShopManager"}};
    for (const Case& c : cases) {
        // A fresh world for each case, so no screen is reached from the one before it.
        MenuWorld m(c.screen);
        m.Frames(10);
        EXPECT_EQ(game::Session::Of(m.w).scene, c.scene) << c.screen;
        EXPECT_TRUE(m.Shown(c.panel)) << c.screen;
        EXPECT_EQ(m.w.Find("DirectStart"), nullptr) << c.screen;
    }
}

TEST(MenuScreens, TheScreenOptionTakesOnlyAMenuAndNotWithALevel) {
    const std::vector<std::vector<std::string>> bad = {
        {"--screen", "pause"}, {"--screen", "shop", "--level", "3"}, {"--screen", "map", "--endless"}};
    for (const auto& args : bad) {
        std::vector<std::string> all = {"eggstorm"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of `all`, so they are collected only once that vector
        // has stopped growing.
        for (std::string& a : all) argv.push_back(a.data());
        Options o;
        // Captured and thrown away, to keep the parser's messages out of the test log.
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const auto status = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        // A value means parsing ended with an exit status, and the next check wants that status to
        // be an error. args[1] names the screen in the message.
        ASSERT_TRUE(status.has_value()) << args[1];
        EXPECT_NE(*status, 0) << args[1];
    }
}

TEST(MenuScreens, KeysGoFromHomeToTheShopAndEscBringsThemBack) {
    MenuWorld m;
    m.Frames(5);
    ASSERT_EQ(game::Session::Of(m.w).scene, Scene::HOME);
    auto* keys = m.w.Find("HomeManager")->GetComponent<engine::FocusNavigator>();
    ASSERT_NE(keys, nullptr);
    m.Key(engine::Key::Tab);
    ASSERT_TRUE(keys->ringShown());
    // Moves down until BtnShop has the focus, with at most six presses so that a missing button
    // cannot loop forever. The scene check after Enter tells whether it was found.
    for (int i = 0; i < 6 && keys->focused() && keys->focused()->gameObject().name() != "BtnShop"; ++i)
        m.Key(engine::Key::Down);
    m.Key(engine::Key::Enter);
    ASSERT_EQ(game::Session::Of(m.w).scene, Scene::SHOP);
    m.Key(engine::Key::Escape);
    EXPECT_EQ(game::Session::Of(m.w).scene, Scene::HOME);
    // Esc on the home screen is not a way out of the menus here.
    m.Key(engine::Key::Escape);
    EXPECT_EQ(game::Session::Of(m.w).scene, Scene::HOME);
    EXPECT_TRUE(m.Shown("HomeManager"));
}

TEST(MenuScreens, APowerLevelBoughtInTheShopMakesTheShipsBulletsHitHarder) {
    MenuWorld m;
    m.Frames(5);
    GameManager& gm = *GameManager::Existing(m.w);
    const game::GameConfig& c = gm.config;
    // The table is indexed by level: entry 1 is the starting level and entry 2 the one bought
    // here.
    ASSERT_GE(c.valuePower.size(), 3u);
    // Without a real rise between the two levels the damage check below would prove nothing.
    ASSERT_GT(c.valuePower[2], c.valuePower[1]);
    // Paying exactly the price makes a balance of 0 the proof that the full amount was taken.
    gm.ChangeCoin(c.pricePower[1]);  // coins won earlier: exactly the price

    m.Tap("HomeManager", "BtnShop");
    ASSERT_EQ(game::Session::Of(m.w).scene, Scene::SHOP);
    m.Tap("ShopManager", "BtnUpgradePower");
    EXPECT_EQ(gm.coin, 0);
    // Reads the saved value, which shows that the purchase was stored and not just shown.
    EXPECT_EQ(game::ReadKey(m.w, game::keys::Power), 2);
    m.Tap("ShopManager", "BtnBack");
    ASSERT_EQ(game::Session::Of(m.w).scene, Scene::HOME);
    m.Tap("HomeManager", "BtnEndless");
    ASSERT_EQ(game::Session::Of(m.w).scene, Scene::GAMEPLAY) << "straight into play";

    // Bullets in flight carry their shot's damage times the bought level's factor.
    engine::GameObject* field = m.w.Find("GamePlay");
    std::vector<game::PlayerBullet*> bullets;
    // Stops at the first frame with a bullet in flight, or after 1200 frames, which is 20 seconds
    // of play.
    for (int i = 0; i < 60 * 20 && bullets.empty(); ++i) {
        m.Frames(1);
        field->GetComponentsInChildren(bullets);
    }
    ASSERT_FALSE(bullets.empty());
    EXPECT_FLOAT_EQ(game::PlayerBullet::PowerFactor(m.w), c.valuePower[2]);
    // A bullet does not say which shot it came from, so it passes if any fired shot of its pattern
    // fits. With a shot of damage 2 and a factor of 1.5, the bullet must carry 3, give or take
    // 0.0001.
    for (const game::PlayerBullet* b : bullets) {
        const game::PatternTable* table = game::PatternFor(b->idBullet);
        ASSERT_NE(table, nullptr);
        bool matches = false;
        for (const game::PatternRow& row : *table)
            for (size_t k = 0; k < row.fired; ++k)
                matches |= std::abs(row.shots[k].damage * c.valuePower[2] - b->damage) < 1e-4f;
        EXPECT_TRUE(matches) << "damage " << b->damage;
    }
}

TEST(MenuScreens, EscOnTheHomeScreenAsksToQuitAndAGamepadAnswers) {
    MenuWorld m;
    m.Frames(5);
    engine::SystemServices& system = engine::SystemServices::Of(m.w);
    m.Key(engine::Key::Escape);
    ASSERT_TRUE(m.Shown("PanelQuit"));
    m.Key(engine::Key::N);
    EXPECT_FALSE(m.Shown("PanelQuit"));
    EXPECT_FALSE(system.quitRequested());
    m.Key(engine::Key::Escape);
    ASSERT_TRUE(m.Shown("PanelQuit"));
    engine::Input& in = *engine::Input::Get(m.w);
    // The same rhythm as Key, but fed in as a gamepad button.
    auto pad = [&](engine::Key k) {
        in.FeedPad(k, true);
        m.Frames(1);
        in.FeedPad(k, false);
        m.Frames(20);
    };
    pad(engine::Key::PadA);  // A stands for Enter, and the focus starts on NO
    EXPECT_FALSE(m.Shown("PanelQuit"));
    EXPECT_FALSE(system.quitRequested());
    m.Key(engine::Key::Escape);
    ASSERT_TRUE(m.Shown("PanelQuit"));
    // The first direction press only brings up the ring; it takes a second one to move the focus.
    pad(engine::Key::PadRight);  // the ring shows on NO
    pad(engine::Key::PadRight);  // on to YES
    pad(engine::Key::PadA);
    EXPECT_TRUE(system.quitRequested());
}

TEST(MenuScreens, ClosingDuringAnEndlessRunPaysItsRewardOnce) {
    MenuWorld m;
    m.o.endless = true;
    m.Frames(5);
    GameManager& gm = GameManager::Instance(m.w);
    gm.isEndless = true;
    gm.ChangeState(Scene::GAMEPLAY);
    m.Frames(5);
    // Taken after play has begun, so the difference below is the reward alone.
    const int32_t coins = gm.coin;
    // Half of 41 in whole numbers is 20, so the odd score also checks that the reward is rounded
    // down.
    gm.sessionScore = [] { return 41; };
    gm.SaveOnQuit();
    EXPECT_EQ(gm.coin, coins + 20);
    // A second save on the way out must find the reward already paid and add nothing.
    gm.SaveOnQuit();
    EXPECT_EQ(gm.coin, coins + 20);
}

}  // namespace
}  // namespace app
