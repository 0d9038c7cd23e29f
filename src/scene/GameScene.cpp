/*
 * Assembles the main scene: screen panels on one canvas, the play field, the sounds and the game
 * manager that links them. Builders in other files make the parts, and BuildGameScene connects
 * them through pointers and callbacks. Its order follows the dependencies: the manager needs the
 * panels, the gameplay screen needs the manager, and the player, session panels and ads need what
 * the gameplay screen returns. Callbacks that may outlive their target hold handles and check them
 * when called.
 */
#include "scene/GameScene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "level/Campaign.h"
#include "level/LevelLoader.h"
#include "level/LoadingManager.h"
#include "menus/HomeManager.h"
#include "menus/SelectLevelManager.h"
#include "player/PlayerController.h"
#include "scene/AdScene.h"
#include "scene/BossTemplates.h"
#include "scene/EnemyTemplates.h"
#include "scene/GameplayScene.h"
#include "scene/LevelMapScene.h"
#include "scene/MenuScene.h"
#include "scene/PackContent.h"
#include "scene/PanelScene.h"
#include "scene/PlayerScene.h"
#include "scene/SoundBank.h"
#include "scene/UiBuild.h"
#include "session/PanelComplete.h"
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
// A screen panel covering the canvas, with an opaque background unless `clear`.
GameObject* MakePanel(World& w, GameObject* canvas, const char* name, bool clear = false) {
    // With `clear` the panel gets no image at all, so whatever lies behind it stays visible.
    GameObject* p = UiRect(w, canvas, name, kCanvasSize);
    if (!clear) p->AddComponent<engine::Image>("", kBackground);
    return p;
}

// A missing clip is logged and returned as null, so a wrong name costs one sound and does not stop
// the scene from loading.
std::shared_ptr<engine::AudioClip> Clip(const SoundBank& bank, std::string_view name) {
    auto clip = bank.Find(name);
    if (!clip) engine::LogWarn("scene Game: the sound bank has no clip '{}'", name);
    return clip;
}

// The bank is rendered once per world and shared by every load of the scene.
const SoundBank& SharedSoundBank(World& w) {
    if (auto* bank = w.GetService<SoundBank>()) return *bank;
    auto bank = std::make_shared<SoundBank>(BuildSoundBank());
    // The reference is taken before the shared pointer is moved into the world. Moving the pointer
    // does not move the bank, so the reference stays valid while the world keeps the service.
    const SoundBank& ref = *bank;
    w.SetService<SoundBank>(std::move(bank));
    return ref;
}

// Clips are looked up by name in the shared bank, so these names must match the ones
// BuildSoundBank uses. The manager shares ownership of the clips.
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
    sm->clipLocked = Clip(bank, "locked");
    return sm;
}

}  // namespace

void BuildGameScene(World& w) {
    GameObject* canvas = &engine::Canvas::Create(w, "Canvas")->gameObject();
    // Read once here; the level select screen and the game manager both get the same settings.
    const GameConfig config = LoadGameConfig(GameConfigPath());
    HomeParts home = BuildHomeScreen(w, canvas);
    SelectLevelManager* select = BuildLevelSelectScreen(w, canvas, config);
    AddMenuNotice(w, &select->gameObject(), {0, -615}, {700, 40});
    // No background: the play field shows through.
    GameObject* gameplay = MakePanel(w, canvas, "GamePlayManager", /*clear=*/true);
    GameObject* shop = BuildShopScreen(w, canvas).panel;

    GameObject* field = w.CreateObject("GamePlay");
    // Hidden before anything is added, so the components placed under it do not wake while the
    // scene is still being wired.
    field->SetActive(false);

    BuildSoundManager(w);

    auto* gm = w.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->homeManager = home.panel;
    gm->selectLevelManager = &select->gameObject();
    gm->gamePlayManager = gameplay;
    gm->shopManager = shop;
    gm->playField = field;
    gm->checks = {"check_off", "check_on"};
    gm->config = config;

    // The gameplay screen needs the game manager: its session starts when it wakes.
    GameplayParts play = BuildGameplay(w, *gm, canvas, gameplay, field, home.logo);
    // The loading screen reaches the home screen's logo effect through a handle, and the call is
    // skipped if the home screen is gone.
    play.loading->effLogo = [h = engine::Handle<HomeManager>(home.home)] {
        if (HomeManager* m = h.get()) m->EffLogo();
    };
    play.loadMap->arrChicken = EnemyTemplates::Chickens();
    play.loadMap->arrMeteor = EnemyTemplates::Meteors();
    UseCampaignContent(w, *play.loadMap, /*afterAnotherPack=*/false);
    BossTemplates::BuildShotPool(w, field, *play.gamePlay);
    EnemyTemplates::BuildDirector(w, field);
    // Comes after BuildGameplay because the ship is given the pause button and the display strip
    // made there.
    PlayerParts player = BuildPlayer(w, field);
    player.ship->btnPause = play.pauseButton;
    player.ship->hudStrip = &engine::RectTransform::Of(*play.hud);
    BuildRocketButton(w, play.hud, *player.ship);
    SessionPanels panels = BuildSessionPanels(w, gameplay, *play.session);
    BuildAds(w, canvas, *play.session, panels);
    // The level map is built again when a level pack is chosen: it is looked up each time.
    engine::Handle<GameManager> manager(gm);
    // Goes from the manager to its current map object and then to the component. The result is
    // null if any of the three is missing, so both callers below test it.
    auto currentMap = [manager]() -> SelectLevelManager* {
        GameManager* g = manager.get();
        engine::GameObject* o = g ? g->selectLevelManager.get() : nullptr;
        return o ? o->GetComponent<SelectLevelManager>() : nullptr;
    };
    panels.complete->setNextLevel = [currentMap] {
        if (SelectLevelManager* s = currentMap()) s->SetNextLevel();
    };
    // Without a map the count comes from the campaign. The lambda keeps a reference to the world,
    // so it must not be called after the world is destroyed.
    panels.complete->levelCount = [currentMap, &w] {
        const SelectLevelManager* s = currentMap();
        return s ? s->LevelCount() : Campaign::Of(w).LevelCount();
    };
}

// Stores the builder under the scene's name; nothing is built until the scene is loaded.
void RegisterGameScene(World& w) {
    w.RegisterScene(kGameSceneName, BuildGameScene);
}

}  // namespace game
