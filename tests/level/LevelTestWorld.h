#pragma once
// A headless gameplay screen for scenario tests: the game manager, the
// session with its display, the play field, the loading screen and the level
// loader as the scene builds them, with stand-in templates (chickens, space
// chickens, meteors, bosses, items) that record what they are sent. Map and
// tip texts are written into a temporary asset folder by the test.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/TempDir.h"
#include "engine/core/TextResources.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "frontends/headless/HeadlessApp.h"
#include "level/FallingItem.h"
#include "level/GridEntry.h"
#include "level/IPathFollower.h"
#include "level/ISpaceChicken.h"
#include "level/ItemSpawner.h"
#include "level/LevelLoader.h"
#include "level/LevelState.h"
#include "level/LoadingManager.h"
#include "player/PlayerController.h"
#include "scene/GameBoot.h"
#include "scene/GameplayScene.h"
#include "session/GamePlay.h"
#include "session/GamePlayManager.h"
#include "shell/Extensions.h"
#include "shell/GameManager.h"
#include "shell/Messages.h"

namespace game::testing_level {

// One message or call an enemy or item stand-in received.
struct Received {
    std::string who;   // the object's name
    std::string what;  // "SetBonus", "Init", "MoveDone", "SetPath", "InitChicken", "ItemInit"
    engine::GameObject* obj = nullptr;
    TypeBullet bonus = TypeBullet::None;  // SetBonus, ItemInit
    GridEntry entry;                      // Init of a grid chicken
    InfoEnemy info;                       // Init of a meteor, SetPath, InitChicken
    std::string path;                     // SetPath
    float speed = 0;
    bool rotation = false;
    engine::Vec3 pos;    // ItemInit
    engine::Vec3 local;  // the object's local position then
    engine::Vec3 scale;  // the object's local scale then
    engine::Vec3 world;  // the object's world position then
    double time = 0;     // game time when received
    int32_t wave = 0;    // the loader's currentWave then
};

inline std::vector<Received>& Journal() {
    static std::vector<Received> journal;
    return journal;
}

inline Received& Note(engine::Component& c, std::string what) {
    Received r;
    r.who = c.gameObject().name();
    r.what = std::move(what);
    r.obj = &c.gameObject();
    r.local = c.gameObject().localPosition();
    r.scale = c.gameObject().localScale();
    r.world = c.gameObject().position();
    r.time = c.world().time();
    r.wave = LevelState::Of(c.world()).currentWave;
    Journal().push_back(std::move(r));
    return Journal().back();
}

inline std::vector<Received> Entries(std::string_view what) {
    std::vector<Received> out;
    for (const Received& r : Journal())
        if (r.what == what) out.push_back(r);
    return out;
}

// A chicken of any kind: grid entry by msg::ChickenInit, path entry by SetPath, space entry by
// InitChicken.
class StandInChicken final : public engine::Component, public IPathFollower, public ISpaceChicken {
  public:
    void Awake() override {
        OnMessage<msg::SetBonus>(&StandInChicken::SetBonus);
        OnMessage<msg::ChickenInit>(&StandInChicken::Init);
    }
    void SetBonus(TypeBullet bonus) { Note(*this, "SetBonus").bonus = bonus; }
    void Init(const GridEntry& entry) { Note(*this, "Init").entry = entry; }
    void SetPath(std::string_view namePath, const InfoEnemy& info, float speed, bool rotation) override {
        Received& r = Note(*this, "SetPath");
        r.path = std::string(namePath);
        r.info = info;
        r.speed = speed;
        r.rotation = rotation;
        LevelState::Of(world()).isDone = true;  // a path flyer marks the wave as started when it sets off
    }
    void InitChicken(const InfoEnemy& info) override { Note(*this, "InitChicken").info = info; }
};

class StandInMeteor final : public engine::Component {
  public:
    void Awake() override {
        OnMessage<msg::SetBonus>(&StandInMeteor::SetBonus);
        OnMessage<msg::MeteorInit>(&StandInMeteor::Init);
    }
    void SetBonus(TypeBullet bonus) { Note(*this, "SetBonus").bonus = bonus; }
    void Init(const InfoEnemy& info) { Note(*this, "Init").info = info; }
};

class StandInBoss final : public engine::Component {
  public:
    void Awake() override {
        OnMessage<msg::BossInit>(&StandInBoss::Init);
        OnMessage<msg::MoveDone>(&StandInBoss::MoveDone);
    }
    void Init() { Note(*this, "Init"); }
    void MoveDone() { Note(*this, "MoveDone"); }
    // What the boss's death routine ends with: the wave counts as placed, the boss hides.
    void Die() {
        LevelState::Of(world()).isDone = true;
        gameObject().SetActive(false);
    }
};

class StandInItem final : public engine::Component, public FallingItem {
  public:
    TypeItem typeItem = TypeItem::Egg;
    TypeItem ItemType() const override { return typeItem; }
    void Init(const engine::Vec3& pos, TypeBullet type) override {
        gameObject().SetPosition(pos);
        Received& r = Note(*this, "ItemInit");
        r.pos = pos;
        r.bonus = type;
    }
    engine::GameObject& ItemObject() override { return gameObject(); }
};

// The director's item pool: every request yields an item of the first kind.
class StandInSpawner final : public engine::Component, public ItemSpawner {
  public:
    void Awake() override { ItemSpawner::SetCurrent(world(), this, this); }
    FallingItem* InstanceItem(std::span<const TypeItem> kinds) override {
        auto* item = game::InstanceItem<StandInItem>(&gameObject(), tmpl_);
        if (item) item->typeItem = kinds.front();
        return item;
    }
    engine::GameObject* ItemRoot() override { return &gameObject(); }
    StandInItem* Make(TypeItem kind) {
        auto* item = game::InstanceItem<StandInItem>(&gameObject(), tmpl_);
        item->typeItem = kind;
        return item;
    }

  private:
    engine::Prefab tmpl_{"Item", [](engine::GameObject& o) { o.AddComponent<StandInItem>(); }};
};

template <typename T>
engine::Prefab StandIn(std::string name) {
    return engine::Prefab(std::move(name), [](engine::GameObject& o) { o.AddComponent<T>(); });
}

// The stand-ins' journal starts empty (the game's state is the fresh world's).
inline void ClearJournal() {
    Journal().clear();
}

class LevelWorld {
  public:
    testing_support::TempDir dir;
    engine::HeadlessApp app;
    engine::World& w;
    std::shared_ptr<engine::MemoryKeyValueStore> store = std::make_shared<engine::MemoryKeyValueStore>();
    engine::GameObject* canvas = nullptr;
    GameManager* gm = nullptr;
    GameplayParts parts;
    StandInSpawner* spawner = nullptr;
    engine::GameObject* panelPause = nullptr;
    engine::GameObject* panelComplete = nullptr;
    engine::GameObject* panelGameOver = nullptr;

    // `withShip`: a ship object (its OnInit moves the session to PLAY).
    explicit LevelWorld(bool withShip = true) : w(app.world()) {
        ClearJournal();
        w.SetService<engine::KeyValueStore>(store);
        w.SetService(std::make_shared<engine::TextResources>(dir.path()));
        WriteCampaign(30);
        canvas = &engine::Canvas::Create(w, "Canvas")->gameObject();
        gm = w.CreateObject("GameManager")->AddComponent<GameManager>();
        gm->config.Health = 5;
        gm->config.Rocket = 0;
        gm->config.Mana = 0;
        spawner = w.CreateObject("Director")->AddComponent<StandInSpawner>();
        parts = BuildGameplay(w, *gm, canvas);
        panelPause = Panel("PanelPause");
        panelComplete = Panel("PanelComplete");
        panelGameOver = Panel("PanelGameOver");
        parts.session->panelPause = panelPause;
        parts.session->panelComplete = panelComplete;
        parts.session->panelGameOver = panelGameOver;
        if (withShip) {
            engine::GameObject* ship = w.CreateObject("Ship", &parts.gamePlay->gameObject());
            ship->AddComponent<PlayerController>();
        }
        LevelLoader& l = *parts.loadMap;
        for (int i = 0; i < 13; ++i) {
            const std::string name = "Chicken" + std::to_string(i);
            l.arrChicken.push_back(StandIn<StandInChicken>(name));
        }
        l.arrMeteor = {StandIn<StandInMeteor>("Meteor0"), StandIn<StandInMeteor>("Meteor1")};
        l.arrBoss = {StandIn<StandInBoss>("Boss0")};
        app.RunFrames(1);  // the game manager opens the home screen
    }

    LevelLoader& loader() { return *parts.loadMap; }
    GamePlayManager& session() { return *parts.session; }
    engine::GameObject& loaderObj() { return parts.loadMap->gameObject(); }
    engine::GameObject& meteors() { return *parts.gamePlay->trnMeteors.get(); }
    bool loadingShown() const { return parts.loading->gameObject().activeSelf(); }

    void WriteMap(int n, std::string_view text) { dir.Write("Maps/Map" + std::to_string(n) + ".txt", text); }
    // campaign.json listing Maps/Map1 ... Maps/Map<levels>, as the shipped one does (read at the
    // world's first use of the campaign).
    void WriteCampaign(int levels) {
        std::string text = "{\"levels\": [";
        for (int n = 1; n <= levels; ++n)
            text += std::string(n > 1 ? ", " : "") + "{\"map\": \"Maps/Map" + std::to_string(n) + "\"}";
        dir.Write("campaign.json", text + "]}\n");
    }
    void WriteTips(std::string_view text) { dir.Write("Tut.txt", text); }

    // Opens the gameplay screen on `level` and runs until the loading screen is gone.
    bool StartLevel(int level, bool endless = false) {
        gm->level = level;
        gm->isEndless = endless;
        gm->ChangeState(Scene::GAMEPLAY);
        return app.RunUntil([this] { return !loadingShown(); }, 30);
    }

    // Runs until `what` has been received `count` times in all.
    bool RunUntilReceived(std::string_view what, size_t count = 1, float timeout = 30) {
        return app.RunUntil([&] { return Entries(what).size() >= count; }, timeout);
    }

    // Game time from now; frames at time scale 0 do not count.
    void Run(float gameSeconds) { app.RunForGameTime(gameSeconds, gameSeconds * 10 + 10); }

    // Every chicken and meteor on the field dies where it stands.
    void KillAll() {
        for (size_t i = 0; i < loaderObj().childCount(); ++i) loaderObj().GetChild(i)->SetActive(false);
        for (size_t i = 0; i < meteors().childCount(); ++i) meteors().GetChild(i)->SetActive(false);
    }

    int ActiveChildren(engine::GameObject& parent) const {
        int n = 0;
        for (size_t i = 0; i < parent.childCount(); ++i) n += parent.GetChild(i)->activeSelf() ? 1 : 0;
        return n;
    }

  private:
    engine::GameObject* Panel(const char* name) {
        engine::GameObject* p = w.CreateObject(name, canvas);
        p->SetActive(false);
        return p;
    }
};

}  // namespace game::testing_level
