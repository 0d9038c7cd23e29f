#pragma once
// A headless play field for the enemies' tests: the level loader with the
// game's enemy templates, the chicken director with the game's item
// templates, a session, a ship, the play field with its loading screen, and
// the sound manager on the silent audio device (its starts are counted).
// The director's own attack ticks are cancelled; tests call them.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "enemies/BarrierChicken.h"
#include "enemies/Chicken.h"
#include "enemies/ChickenDirector.h"
#include "enemies/Meteor.h"
#include "enemies/SpaceChicken.h"
#include "engine/audio/AudioBuffer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "frontends/headless/HeadlessApp.h"
#include "level/GridEntry.h"
#include "level/LevelLoader.h"
#include "level/LevelState.h"
#include "level/LoadingManager.h"
#include "player/Item.h"
#include "player/PlayerController.h"
#include "scene/EnemyTemplates.h"
#include "session/GamePlay.h"
#include "session/GamePlayManager.h"
#include "shell/Messages.h"
#include "shell/Session.h"
#include "shell/SoundManager.h"

namespace game::enemytest {

// Cell kinds of the chicken templates.
inline constexpr int kChicken1 = 0;
inline constexpr int kChicken4 = 3;
inline constexpr int kChicken5 = 4;
inline constexpr int kSpace = 6;
inline constexpr int kChicken9 = 9;
inline constexpr int kSuper = 11;
inline constexpr int kBarrier = 12;

inline std::shared_ptr<engine::AudioClip> Clip(std::string name) {
    engine::AudioBuffer b;
    b.sampleRate = 8000;
    b.samples.assign(800, int16_t{1000});
    return std::make_shared<engine::AudioClip>(std::move(name), std::move(b));
}

class EnemyWorld {
  public:
    engine::HeadlessApp app;
    engine::World& w;
    std::shared_ptr<engine::MemoryKeyValueStore> store = std::make_shared<engine::MemoryKeyValueStore>();
    std::shared_ptr<engine::HeadlessAudioDevice> audio = std::make_shared<engine::HeadlessAudioDevice>();
    GamePlay* gamePlay = nullptr;
    LoadingManager* loading = nullptr;
    LevelLoader* loader = nullptr;
    engine::GameObject* meteors = nullptr;
    GamePlayManager* session = nullptr;
    PlayerController* ship = nullptr;
    ChickenDirector* director = nullptr;

    EnemyWorld() : w(app.world()) {
        Session::Of(w).state = StateGame::PLAY;
        Session::Of(w).isDie = false;
        LevelState::Of(w).distance = 0.8f;
        LevelState::Of(w).width = 6;
        LevelState::Of(w).isDone = false;
        LevelState::Of(w).idMap = 1;
        LevelState::Of(w).countWave = 3;
        LevelState::Of(w).currentWave = 1;
        LevelState::Of(w).idBoss = -1;
        LevelState::Of(w).infoMap = InfoMap{};
        w.SetService<engine::KeyValueStore>(store);
        w.SetService<engine::AudioDevice>(audio);

        auto* sm = w.CreateObject("SoundManager")->AddComponent<SoundManager>();
        sm->clipEnemyHit = Clip("hit");
        sm->clipEnemyDie = Clip("die");

        // The loading screen is shown while its object is active; it is not woken here.
        engine::GameObject* screen = w.CreateObject("LoadingManager");
        screen->SetActive(false);
        loading = screen->AddComponent<LoadingManager>();
        gamePlay = w.CreateObject("GamePlay")->AddComponent<GamePlay>();  // hides itself
        gamePlay->loadingManager = loading;

        loader = w.CreateObject("LoadMap")->AddComponent<LevelLoader>();
        loader->arrChicken = EnemyTemplates::Chickens();
        loader->arrMeteor = EnemyTemplates::Meteors();
        loading->loadMap = loader;
        meteors = w.CreateObject("Meteor");
        loader->trnMeteors = meteors;
        gamePlay->trnMeteors = meteors;

        // Session and ship stay asleep: only their world instances and counters are used.
        engine::GameObject* panel = w.CreateObject("GamePlayManager");
        panel->SetActive(false);
        session = panel->AddComponent<GamePlayManager>();
        SetInstanceIn(w, session);
        engine::GameObject* shipObj = w.CreateObject("Player");
        shipObj->SetActive(false);
        shipObj->SetPosition({0, -4, 0});
        ship = shipObj->AddComponent<PlayerController>();
        SetInstanceIn(w, ship);

        engine::GameObject* d = w.CreateObject("ChickenDirector");
        d->SetActive(false);
        director = d->AddComponent<ChickenDirector>();
        EnemyTemplates::SetItemTemplates(*director);
        director->loadMap = loader;
        d->SetActive(true);
        director->CancelInvoke();
    }

    engine::GameObject& loaderObj() { return loader->gameObject(); }
    engine::GameObject& directorObj() { return director->gameObject(); }

    // Every item request yields an item: the boss wave of level 1.
    void OpenGate() {
        LevelState::Of(w).idMap = 1;
        LevelState::Of(w).idBoss = 0;
        LevelState::Of(w).countWave = 1;
        LevelState::Of(w).currentWave = 1;
    }
    void ShowLoading(bool shown) { loading->gameObject().SetActive(shown); }

    // A chicken of cell kind `kind` under the loader at local `pos` with `health`, in place:
    // sent "Init" with a path that ends where it starts, and run one frame.
    template <typename T = Chicken>
    T* Place(int kind, engine::Vec3 pos = {0, 2, 0}, int health = 3) {
        engine::GameObject* o = w.Instantiate(loader->arrChicken[static_cast<size_t>(kind)], &loaderObj());
        o->SetLocalPosition(pos);
        GridEntry entry;
        entry.path = {pos, pos};
        entry.info.Type = static_cast<TypeEnemy>(kind);
        entry.info.Health = health;
        o->SendMessage<msg::ChickenInit>(entry);
        app.RunFrames(1);
        return o->GetComponent<T>();
    }

    // Active items under the director, of `kind`.
    std::vector<Item*> Items(TypeItem kind) {
        std::vector<Item*> all, out;
        directorObj().GetComponentsInChildren<Item>(all, false);
        for (Item* i : all)
            if (i->typeItem == kind) out.push_back(i);
        return out;
    }
    size_t ItemCount(TypeItem kind) { return Items(kind).size(); }
    // All items under the director, active or not.
    size_t AllItems() {
        std::vector<Item*> all;
        directorObj().GetComponentsInChildren<Item>(all, true);
        return all.size();
    }
    size_t ActiveItems() {
        std::vector<Item*> all;
        directorObj().GetComponentsInChildren<Item>(all, false);
        return all.size();
    }

    int64_t sounds() const { return audio->playsStarted(); }
    int32_t score() const { return session->score; }
};

}  // namespace game::enemytest
