#pragma once
// A headless play field for the ship's tests: settings in memory, silent
// audio, physics and input, the game manager, a session in PLAY and the
// player's part of the scene (ship, bullet manager, rocket parent, bounds).
// After construction the ship has had its first frame and the loading screen
// counts as finished (the death flag is clear); its shield is up.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/PointerRouter.h"
#include "frontends/headless/HeadlessApp.h"
#include "player/Item.h"
#include "player/PlayerBullet.h"
#include "player/PlayerController.h"
#include "player/PlayerGun.h"
#include "scene/PlayerScene.h"
#include "session/GamePlayManager.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/Messages.h"
#include "shell/Session.h"

namespace game::playertest {

// Stands in for an enemy: records every msg::OnHit it gets, and whether the ship was already dead.
class HitLog final : public engine::Component {
  public:
    std::vector<float> damages;
    std::vector<bool> shipDeadThen;
    void Awake() override { OnMessage<msg::OnHit>(&HitLog::OnHit); }
    void OnHit(float damage) {
        damages.push_back(damage);
        shipDeadThen.push_back(Session::Of(world()).isDie);
    }
};

struct PlayerTestWorld {
    engine::HeadlessApp app;
    engine::World& w = app.world();
    std::shared_ptr<engine::MemoryKeyValueStore> store = std::make_shared<engine::MemoryKeyValueStore>();
    std::shared_ptr<engine::HeadlessAudioDevice> audio = std::make_shared<engine::HeadlessAudioDevice>();
    engine::Input* input = nullptr;
    GameManager* gm = nullptr;
    GamePlayManager* session = nullptr;
    engine::GameObject* field = nullptr;
    PlayerParts parts;
    PlayerController* ship = nullptr;
    PlayerGun* bullets = nullptr;

    explicit PlayerTestWorld(bool clearDeathFlag = true) {
        w.SetService<engine::KeyValueStore>(store);
        w.SetService<engine::AudioDevice>(audio);
        engine::PointerRouter::Install(w);
        input = &engine::Input::Install(w);
        gm = &GameManager::Instance(w);
        gm->config = GameConfig::Fallback();
        app.RunFrames(1);  // the game manager's own start

        session = w.CreateObject("Session")->AddComponent<GamePlayManager>();
        field = w.CreateObject("GamePlay");
        parts = BuildPlayer(w, field);
        ship = parts.ship;
        bullets = parts.bullets;
        app.RunFrames(1);                                  // the ship's first frame
        if (clearDeathFlag) Session::Of(w).isDie = false;  // the ship wakes dead until it comes in
    }

    engine::GameObject& shipObj() const { return ship->gameObject(); }
    engine::Vec3 shipPos() const { return ship->gameObject().position(); }

    // Past the entry glide (2 s) and the shield (5 s), in game time.
    void EndSafePeriod() {
        ASSERT_TRUE(app.RunForGameTime(5.1f));
        ASSERT_FALSE(ship->isSafe());
    }
    // Stops automatic fire so that a test fires by hand.
    void StopFire() { ship->CancelInvoke("FireBullet"); }

    // Pointer 0 on the canvas point over a world point, one frame per event.
    void Touch(engine::TouchPhase phase, engine::Vec3 world, int id = 0) {
        input->FeedPointer(id, phase, engine::Camera::WorldToScreen(world));
        app.RunFrames(1);
    }

    // An enemy: a parent holding HitLog and a child collider tagged "Enemy" at `pos`.
    HitLog* MakeEnemy(engine::Vec3 pos, engine::Vec2 size = {0.8f, 0.8f}, const char* name = "Enemy") {
        engine::GameObject* enemy = w.CreateObject(name);
        enemy->SetPosition(pos);
        auto* log = enemy->AddComponent<HitLog>();
        engine::GameObject* body = w.CreateObject("Body", enemy);
        body->SetTag("Enemy");
        body->AddComponent<engine::Rigidbody2D>()->SetKinematic(true);
        body->AddComponent<engine::Collider2D>()->SetBox(size);
        return log;
    }

    // A pooled-style item of `kind` built from the scene's template under `parent`, then Init.
    Item* MakeItem(TypeItem kind, engine::Vec3 pos, TypeBullet type = TypeBullet::None,
                   engine::GameObject* parent = nullptr) {
        engine::GameObject* obj = w.Instantiate(ItemTemplate(kind), parent ? parent : itemRoot());
        auto* item = obj->GetComponent<Item>();
        item->typeItem = kind;
        item->Init(pos, type);
        return item;
    }

    engine::GameObject* itemRoot() {
        if (!items_) items_ = w.CreateObject("Items", field);
        return items_;
    }

  private:
    engine::GameObject* items_ = nullptr;
};

}  // namespace game::playertest
