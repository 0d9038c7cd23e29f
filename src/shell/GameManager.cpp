/*
 * Keeps one manager registered per world and runs the screen flow, the coin purse and the audio
 * switches through it. Awake claims the slot or destroys the newcomer; Start then calls Init,
 * which loads the saved values and opens the home screen. The current screen is held in the
 * world's Session, and ChangeState and SaveOnQuit read it to tell whether an endless run is being
 * left.
 */
#include "shell/GameManager.h"

#include <climits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/Extensions.h"
#include "shell/OnlineRuns.h"
#include "shell/SavedKeys.h"
#include "shell/SoundManager.h"

namespace game {
GameManager& GameManager::Instance(engine::World& w) {
    if (GameManager* g = InstanceIn<GameManager>(w)) return *g;
    engine::GameObject* obj = w.CreateObject("GameManager");
    auto* g = obj->AddComponent<GameManager>();
    if (!g->isInstance_) {  // built inside a template: Awake comes later
        SetInstanceIn(w, g);
        g->isInstance_ = true;
    }
    return *g;
}

GameManager* GameManager::Existing(const engine::World& w) {
    return InstanceIn<GameManager>(w);
}

void GameManager::Awake() {
    // A duplicate returns with isInstance_ still false, so its Start and Update do nothing and its
    // OnDestroy leaves the registered manager's slot alone.
    if (GameManager* g = InstanceIn<GameManager>(world()); g && g != this) {
        world().Destroy(&gameObject());
        return;
    }
    // A manager that Instance registered before its Awake has the flag set already, so a late
    // Awake does not reset the session's scene.
    if (!isInstance_) Session::Of(world()).scene = Scene::HOME;
    SetInstanceIn(world(), this);
    isInstance_ = true;
}

void GameManager::Start() {
    if (isInstance_) Init();
}

void GameManager::Update() {
    if (!Session::Of(world()).devMode || !isInstance_) return;
    if (const engine::Input* in = engine::Input::Get(world()); in && in->GetKeyDown(engine::Key::C))
        ChangeCoin(50);
}

void GameManager::OnDestroy() {
    if (isInstance_) ClearInstanceIn(world(), this);
    isInstance_ = false;
}

void GameManager::Init() {
    engine::KeyValueStore& store = SavedStore(world());
    WriteDefaultIfAbsent(store, keys::Power);
    if (store.HasKey(keys::Coin.name)) {
        coin = store.GetInt(keys::Coin.name, 0);
        if (coin < 0) {
            engine::LogWarn("saved coins were {}: starting from 0", coin);
            coin = 0;
        }
    } else {
        store.SetInt(keys::Coin.name, 0);
    }
    sound = ReadKey(store, keys::Sound) == 0;
    music = ReadKey(store, keys::Music) == 0;
    // A zero change still saves and posts, so a negative purse repaired above is written back as 0
    // and listeners hear of the loaded amount.
    ChangeCoin(0);
    ChangeState(Scene::HOME);
}

void GameManager::ChangeCoin(int32_t delta) {
    // The sum is taken in 64 bits so it cannot overflow: 2147483600 + 100 is capped at 2147483647.
    // With 30 coins, a delta of -50 returns before anything changes, and the caller is not told.
    int64_t n = static_cast<int64_t>(coin) + delta;
    if (n < 0) return;
    if (n > INT32_MAX) n = INT32_MAX;
    coin = static_cast<int32_t>(n);
    WriteKey(world(), keys::Coin, coin);
    PostEvent(this, EventID::Coin);
}

void GameManager::SaveOnQuit() {
    if (Session::Of(world()).scene == Scene::GAMEPLAY && isEndless) {
        const int32_t score = sessionScore ? sessionScore() : 0;
        ChangeCoin(score / 2);
        engine::LogInfo("closing during an endless run: {} coins paid", score / 2);
    }
    // Leaving GAMEPLAY here makes a second call, or a later change to HOME, skip the payment.
    Session::Of(world()).scene = Scene::HOME;
}

void GameManager::ChangeState(Scene next) {
    // With online scores the program starts each run in a world of its own.
    if (next == Scene::GAMEPLAY)
        if (OnlineRuns* online = world().GetService<OnlineRuns>(); online && online->TakeRunStart(world()))
            return;
    // Must run before the scene is overwritten below, since the old value shows that a run is
    // ending. The division drops the remainder: a score of 75 pays 37.
    if (next == Scene::HOME && Session::Of(world()).scene == Scene::GAMEPLAY && isEndless) {
        const int32_t score = sessionScore ? sessionScore() : 0;
        ChangeCoin(score / 2);
    }
    Session::Of(world()).scene = next;
    Hide(homeManager.get());
    Hide(selectLevelManager.get());
    Hide(gamePlayManager.get());
    Hide(shopManager.get());
    // Each screen starts at normal speed, whatever time scale the previous one left behind.
    world().SetTimeScale(1);
    switch (next) {
        case Scene::HOME:
            SoundManager::Instance(world()).PlaySoundBg(Scene::HOME);
            Show(homeManager.get(), 1);
            break;
        case Scene::SELECTLEVEL:
            SoundManager::Instance(world()).PlaySoundBg(Scene::SELECTLEVEL);
            Show(selectLevelManager.get(), 1);
            break;
        case Scene::GAMEPLAY:
            // The field is cleared before it is shown, and init comes last, once the play field
            // and panel are up. Either hook may be unset.
            if (loadManager.resetData) loadManager.resetData();
            SoundManager::Instance(world()).PlaySoundBg(Scene::GAMEPLAY);
            Show(playField.get(), 1);
            engine::LogInfo("Show gameplay");
            Show(gamePlayManager.get(), 1);
            if (loadManager.init) loadManager.init();
            break;
        case Scene::SHOP:
            Show(shopManager.get(), 1);
            break;
        default:
            break;
    }
}

void GameManager::ChangeSound(engine::Image* check) {
    // Flipped first, so the sprite and the saved value show the new state: from on, it becomes
    // false, shows checks[0] and saves 1.
    sound = !sound;
    if (check) check->SetSprite(checks[sound ? 1 : 0]);
    WriteKey(world(), keys::Sound, sound ? 0 : 1);
}

void GameManager::ChangeMusic(engine::Image* check) {
    music = !music;
    if (check) check->SetSprite(checks[music ? 1 : 0]);
    WriteKey(world(), keys::Music, music ? 0 : 1);
    // The switch also silences the background music.
    if (music) {
        SoundManager::Instance(world()).ResumeMusic(Session::Of(world()).scene);
    } else {
        SoundManager::Instance(world()).StopMusic();
    }
}

}  // namespace game
