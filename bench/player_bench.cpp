// The player's side of a busy play field, headless: the ship held under the
// finger (full speed) and swept left and right, firing Bullet1 at level 12
// (12 bullets every 0.1 s) while a second gun fires Bullet3 at level 12 at
// its fastest interval (0.08 s), and 300 falling items (eggs, droppings,
// chicken-9 bullets, food and coins) kept in play. Runs 60 s of game time and
// prints the cost of a frame (the player, bullet and item logic with the
// physics of their bodies) and the heap allocations per frame after warm-up.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/PointerRouter.h"
#include "frontends/headless/HeadlessApp.h"
#include "player/Item.h"
#include "player/PlayerController.h"
#include "player/PlayerGun.h"
#include "scene/PlayerScene.h"
#include "session/GamePlayManager.h"
#include "shell/Extensions.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/Session.h"

using namespace game;

namespace {

constexpr int kItems = 300;
constexpr float kGameSeconds = 60.f;
constexpr float kWarmUpSeconds = 10.f;
constexpr float kFrame = 1.f / 60.f;

constexpr std::array kKinds{TypeItem::Egg,  TypeItem::Shit,   TypeItem::BulletChicken9, TypeItem::Drumstick,
                            TypeItem::Gold, TypeItem::Silver, TypeItem::Roast1,         TypeItem::Roast2,
                            TypeItem::Egg,  TypeItem::Shit};

// Keeps kItems items in the air, dropping new ones near the top. A freed item is dropped again
// as the same kind, so the pool stops growing once it holds kItems.
class ItemRain final : public engine::Component {
  public:
    std::array<engine::Prefab, 11> templates;  // by TypeItem
    size_t next = 0;

    void Awake() override {
        for (TypeItem k : kKinds) templates[static_cast<size_t>(k)] = ItemTemplate(k);
    }
    void Update() override {
        engine::GameObject& root = gameObject();
        int active = 0;
        for (const auto& c : root.children()) active += c->activeSelf() ? 1 : 0;
        for (size_t i = 0; active < kItems; ++active) {
            TypeItem kind = kKinds[next++ % kKinds.size()];
            // Reuse the kind of the first idle item (idle items sit at the front). Dropping it
            // moves it to the end, so the next candidate then sits at the same index.
            for (; i < root.childCount(); ++i) {
                const engine::GameObject* c = root.GetChild(i);
                if (c->activeSelf()) continue;
                kind = c->GetComponent<Item>()->typeItem;
                break;
            }
            Drop(kind);
        }
    }

  private:
    void Drop(TypeItem kind) {
        engine::World& w = world();
        auto* item = InstanceItem<Item>(&gameObject(), templates[static_cast<size_t>(kind)]);
        if (!item) return;
        item->typeItem = kind;
        item->Init({w.RandomFloat(-3.3f, 3.3f), w.RandomFloat(3.f, 6.3f), 0},
                   w.RandomInt(0, 1) == 0 ? TypeBullet::Bullet1 : TypeBullet::Bullet2);
    }
};

// The second gun: a Bullet3 volley at level 12 every 0.08 s through the same bullet manager.
class SecondGun final : public engine::Component {
  public:
    void Awake() override {
        DefineMethod("Fire", [this] {
            GamePlayManager* s = GamePlayManager::In(world());
            PlayerGun* m = PlayerGun::In(world());
            if (!s || !m) return;
            s->typeBullet = TypeBullet::Bullet3;
            m->AddBullet();
            s->typeBullet = TypeBullet::Bullet1;
        });
        InvokeRepeating("Fire", 0.04f, PlayerController::FireInterval(TypeBullet::Bullet3));
    }
};

struct Field {
    engine::HeadlessApp app;
    engine::World& w = app.world();
    engine::Input* input = nullptr;
    PlayerParts parts;
    engine::GameObject* items = nullptr;
    float sweep = 0;

    explicit Field(bool withItems) {
        Session::Of(w).state = StateGame::LOADING;
        Session::Of(w).invincible = true;
        w.SetService<engine::KeyValueStore>(std::make_shared<engine::MemoryKeyValueStore>());
        w.SetService<engine::AudioDevice>(std::make_shared<engine::HeadlessAudioDevice>());
        engine::PointerRouter::Install(w);
        input = &engine::Input::Install(w);
        GameManager::Instance(w).config = GameConfig::Fallback();
        app.RunFrames(1);
        auto* session = w.CreateObject("Session")->AddComponent<GamePlayManager>();
        engine::GameObject* root = w.CreateObject("GamePlay");
        parts = BuildPlayer(w, root);
        app.RunFrames(1);
        Session::Of(w).isDie = false;  // the loading screen is done
        session->bullet = 12;
        session->typeBullet = TypeBullet::Bullet1;
        parts.ship->SetBullet();
        root->AddComponent<SecondGun>();
        if (withItems) {
            items = w.CreateObject("Items", root);
            items->AddComponent<ItemRain>();
        }
        // Wait for the glide, then hold the ship: full speed.
        app.RunFor(2.1f);
        input->FeedPointer(0, engine::TouchPhase::Began, engine::Camera::WorldToScreen(Ship()));
        app.RunFrames(1);
    }

    engine::Vec3 Ship() const { return parts.ship->gameObject().position(); }

    void Frame() {
        sweep += kFrame;
        const engine::Vec3 at{3.f * std::sin(sweep * 1.3f), -4.f + std::sin(sweep * 0.7f), 0};
        input->FeedPointer(0, engine::TouchPhase::Moved, engine::Camera::WorldToScreen(at));
        app.RunFrames(1);
    }

    size_t Bullets() const { return parts.bullets->gameObject().childCount(); }
    size_t ActiveItems() const {
        size_t n = 0;
        if (items)
            for (const auto& c : items->children()) n += c->activeSelf() ? 1 : 0;
        return n;
    }
};

struct Result {
    double ms;
    long long allocsPerFrame;
    long long allocs;
    int frames;
};

Result Run(Field& f) {
    const int warm = static_cast<int>(kWarmUpSeconds / kFrame);
    for (int i = 0; i < warm; ++i) f.Frame();
    const int frames = static_cast<int>((kGameSeconds - kWarmUpSeconds) / kFrame);
    const bench::Cost cost = bench::Measure([&] {
        for (int i = 0; i < frames; ++i) f.Frame();
    });
    return {cost.ms / frames, bench::PerFrame(cost.allocations, frames), cost.allocations, frames};
}

}  // namespace

int main() {
    Result bulletsOnly{};
    {
        Field f(false);
        bulletsOnly = Run(f);
        std::printf(
            "bullets only: %.3f ms per frame, %lld allocations, %zu bullets in the pool, %llu volleys\n",
            bulletsOnly.ms, bulletsOnly.allocs, f.Bullets(),
            static_cast<unsigned long long>(f.parts.bullets->volleys));
    }
    Field f(true);
    const Result full = Run(f);
    std::printf("bullets and %zu items: %.3f ms per frame, %zu bullets in the pool, %llu physics steps\n",
                f.ActiveItems(), full.ms, f.Bullets(),
                static_cast<unsigned long long>(f.w.GetService<engine::Physics2D>()->stepCount()));
    std::printf("measured %d frames (%.0f s of game time) after %.0f s of warm-up; %lld allocations in all\n",
                full.frames, kGameSeconds - kWarmUpSeconds, kWarmUpSeconds, full.allocs);
    std::printf("player frame: %.3f ms, allocations per frame: %lld\n", full.ms, full.allocsPerFrame);
    return 0;
}
