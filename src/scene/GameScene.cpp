#include "scene/GameScene.h"

#include <memory>
#include <string>
#include <vector>

#include "level/LevelLoader.h"
#include "level/LoadingManager.h"
#include "menus/HomeManager.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "player/PlayerController.h"
#include "scene/AdScene.h"
#include "scene/BossTemplates.h"
#include "scene/EnemyTemplates.h"
#include "scene/GameplayScene.h"
#include "scene/MenuScene.h"
#include "scene/PanelScene.h"
#include "scene/PlayerScene.h"
#include "scene/SoundBank.h"
#include "scene/UiBuild.h"
#include "shell/Extensions.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/SavedKeys.h"
#include "shell/SoundManager.h"

namespace game {
namespace {

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::World;

constexpr Color kBackground{0.06f, 0.07f, 0.16f, 1};
constexpr int kLevelCount = 30;
constexpr int kLevelColumns = 5;

// The level-select placeholder: a grid of level buttons, those above the saved "max" locked.
class PlainLevelSelect final : public engine::Component {
  public:
    std::vector<Button*> levels;  // level i + 1 at index i

    void Awake() override {
        engine::KeyValueStore& store = SavedStore();
        WriteDefaultIfAbsent(store, keys::Level);
        WriteDefaultIfAbsent(store, keys::Max);
    }
    void OnEnable() override {
        const int32_t max = ReadKey(keys::Max);
        for (size_t i = 0; i < levels.size(); ++i)
            levels[i]->SetInteractable(static_cast<int32_t>(i) + 1 <= max);
    }
};

// A screen panel covering the canvas, with an opaque background unless `clear`.
GameObject* MakePanel(World& w, GameObject* canvas, const char* name, bool clear = false) {
    GameObject* p = UiRect(w, canvas, name, kCanvasSize);
    if (!clear) p->AddComponent<engine::Image>("", kBackground);
    return p;
}

// A button with the "button" sprite and a label in its child text "Text"; its action runs
// through the press feedback.
Button* MakeButton(World& w, GameObject* parent, const char* name, std::string_view label, Vec2 pos,
                   std::function<void()> action, Vec2 size = {360, 110}, int fontSize = 40) {
    Button* b = UiButton(w, parent, name, "button", size, pos);
    UiText(w, &b->gameObject(), "Text", label, fontSize, size);
    b->AddListener([b, action = std::move(action)] { Click(b, action); });
    return b;
}

void BackHome() {
    GameManager::Instance().ChangeState(Scene::HOME);
}

GameObject* BuildLevelSelectScreen(World& w, GameObject* canvas) {
    GameObject* panel = MakePanel(w, canvas, "SelectLevelManager");
    UiText(w, panel, "Title", "SELECT LEVEL", 56, {600, 90}, {0, 540});
    GameObject* grid = UiRect(w, panel, "Levels", {640, 900}, {0, 20});
    constexpr float kCell = 124;
    const int rows = (kLevelCount + kLevelColumns - 1) / kLevelColumns;
    std::vector<Button*> levels;
    for (int n = 1; n <= kLevelCount; ++n) {
        const int col = (n - 1) % kLevelColumns;
        const int row = (n - 1) / kLevelColumns;
        const Vec2 pos{(static_cast<float>(col) - (kLevelColumns - 1) / 2.f) * kCell,
                       ((rows - 1) / 2.f - static_cast<float>(row)) * kCell};
        const std::string name = "Level" + std::to_string(n);
        levels.push_back(MakeButton(
            w, grid, name.c_str(), std::to_string(n), pos,
            [n] {
                GameManager& gm = GameManager::Instance();
                gm.level = n;
                WriteKey(keys::Level, n);
                gm.ChangeState(Scene::GAMEPLAY);
            },
            {104, 104}, 44));
    }
    MakeButton(w, panel, "BtnBack", "BACK", {0, -540}, BackHome, {260, 100});
    panel->AddComponent<PlainLevelSelect>()->levels = std::move(levels);
    AddMenuNotice(w, panel, {0, -615});
    return panel;
}

std::shared_ptr<engine::AudioClip> Clip(const SoundBank& bank, std::string_view name) {
    auto clip = bank.Find(name);
    if (!clip) engine::LogWarn("scene Game: the sound bank has no clip '{}'", name);
    return clip;
}

// The bank is rendered once per world and shared by every load of the scene.
const SoundBank& SharedSoundBank(World& w) {
    if (auto* bank = w.GetService<SoundBank>()) return *bank;
    auto bank = std::make_shared<SoundBank>(BuildSoundBank());
    const SoundBank& ref = *bank;
    w.SetService<SoundBank>(std::move(bank));
    return ref;
}

SoundManager* BuildSoundManager(World& w) {
    const SoundBank& bank = SharedSoundBank(w);
    auto* sm = w.CreateObject("SoundManager")->AddComponent<SoundManager>();
    sm->bullets = {Clip(bank, "gun1"), Clip(bank, "gun2"), Clip(bank, "gun3")};
    sm->clipButtonClick = Clip(bank, "click");
    sm->clipEnemyHit = Clip(bank, "enemy_hit");
    sm->clipEnemyDie = Clip(bank, "enemy_die");
    sm->clipSoundBgMenu = Clip(bank, "music_menu");
    sm->clipSoundBgLevel = Clip(bank, "music_level");
    sm->clipSoundBgGamePlay = Clip(bank, "music_gameplay");
    sm->clipPlayerDie = Clip(bank, "player_die");
    sm->clipBonusBullet = Clip(bank, "bonus_bullet");
    sm->clipCoin = Clip(bank, "coin");
    sm->clipFood = Clip(bank, "food");
    sm->clipRocketBlast = Clip(bank, "rocket_blast");
    sm->clipShield = Clip(bank, "shield");
    return sm;
}

}  // namespace

void BuildGameScene(World& w) {
    GameObject* canvas = &engine::Canvas::Create(w, "Canvas")->gameObject();
    HomeParts home = BuildHomeScreen(w, canvas);
    GameObject* select = BuildLevelSelectScreen(w, canvas);
    // No background: the play field shows through.
    GameObject* gameplay = MakePanel(w, canvas, "GamePlayManager", /*clear=*/true);
    GameObject* shop = BuildShopScreen(w, canvas).panel;

    GameObject* field = w.CreateObject("GamePlay");
    field->SetActive(false);

    BuildSoundManager(w);

    auto* gm = w.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->homeManager = home.panel;
    gm->selectLevelManager = select;
    gm->gamePlayManager = gameplay;
    gm->shopManager = shop;
    gm->playField = field;
    gm->checks = {"check_off", "check_on"};
    gm->config = LoadGameConfig(GameConfigPath());

    // The gameplay screen needs the game manager: its session starts when it wakes.
    GameplayParts play = BuildGameplay(w, *gm, canvas, gameplay, field, home.logo);
    play.loading->effLogo = [h = engine::Handle<HomeManager>(home.home)] {
        if (HomeManager* m = h.get()) m->EffLogo();
    };
    play.loadMap->arrChicken = EnemyTemplates::Chickens();
    play.loadMap->arrMeteor = EnemyTemplates::Meteors();
    play.loadMap->arrBoss = BossTemplates::Bosses();
    BossTemplates::BuildShotPool(w, field, *play.gamePlay);
    EnemyTemplates::BuildDirector(w, field);
    PlayerParts player = BuildPlayer(w, field);
    player.ship->btnPause = play.pauseButton;
    BuildRocketButton(w, play.hud, *player.ship);
    const SessionPanels panels = BuildSessionPanels(w, gameplay, *play.session);
    BuildAds(w, canvas, *play.session, panels);
}

void RegisterGameScene(World& w) {
    w.RegisterScene(kGameSceneName, BuildGameScene);
}

}  // namespace game
