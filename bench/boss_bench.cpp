// The heaviest boss fight, headless through the real game: level 30 opened on
// its boss wave, a finger sweeping the invincible ship under the boss, the last boss's two
// guns firing at once (its densest patterns together), the ship firing the
// Bullet3 weapon at level 12, and 300 falling items kept in play (their pools
// filled first). The boss cannot die. Runs 20 s of warm-up once the boss has arrived, then measures
// 20 s of game time and prints the cost of a whole game frame and the heap
// allocations per frame.

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "HeadlessGame.h"
#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "enemies/ChickenDirector.h"
#include "enemies/ShotBoss.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/shots/ShotController.h"
#include "engine/shots/ShotPool.h"
#include "level/LevelLoader.h"
#include "player/Item.h"
#include "player/PlayerController.h"
#include "session/GamePlay.h"
#include "session/GamePlayManager.h"
#include "shell/Session.h"

using namespace game;

namespace {

constexpr int kItems = 300;
constexpr float kFrame = 1.f / 60.f;
constexpr float kWarmUpSeconds = 20.f;
constexpr float kMeasureSeconds = 20.f;
constexpr TypeItem kKinds[] = {TypeItem::Egg,       TypeItem::Shit,  TypeItem::BulletChicken9,
                               TypeItem::Drumstick, TypeItem::Gold,  TypeItem::Silver,
                               TypeItem::Roast1,    TypeItem::Roast2};

ShotBoss* FindBoss(engine::World& w) {
    GamePlay* gp = GamePlay::In(w);
    if (!gp) return nullptr;
    const engine::GameObject* loader = w.Find("LoadMap");
    if (!loader) return nullptr;
    return loader->GetComponentInChildren<ShotBoss>();
}

// Keeps the fight at its heaviest, once a frame before the frame runs.
struct Heaviest {
    engine::World& w;
    size_t next = 0;
    std::vector<Item*> scratch;

    void Apply(ShotBoss& boss) {
        boss.Health = boss.MaxHealth = 1e9f;
        for (auto& gun : boss.goShotList) {
            auto* c = gun.get() ? gun->GetComponent<engine::ShotController>() : nullptr;
            if (c && !c->running()) c->StartShotRoutine();
        }
        if (GamePlayManager* s = GamePlayManager::In(w); s && s->typeBullet != TypeBullet::Bullet3) {
            s->bullet = 12;
            s->typeBullet = TypeBullet::Bullet3;
            if (PlayerController* ship = PlayerController::In(w)) ship->SetBullet();
        }
        Rain();
        // A rocket is made anew each time by the rules (its own cost); the bot fires none here.
        if (GamePlayManager* s = GamePlayManager::In(w)) s->rocket = 0;
    }
    // Every kind's pool as large as the rain can need (the rain tops up kind after kind, so any
    // one kind may come to fill it): pools grow to their peak once, and what is measured is the
    // fight after that.
    void FillPools() {
        ChickenDirector* d = ChickenDirector::In(w);
        if (!d) return;
        for (const TypeItem kind : kKinds) {
            const engine::Prefab* proto = d->Prototype(kind);
            if (!proto) continue;
            scratch.clear();
            for (int i = 0; i < kItems; ++i)
                if (Item* item = d->GetPool(kind, *proto)) scratch.push_back(item);
            w.Step(kFrame);  // each in the physics once, as in play
            for (Item* item : scratch) item->gameObject().SetActive(false);
        }
        scratch.clear();
    }
    void Rain() {
        ChickenDirector* d = ChickenDirector::In(w);
        if (!d) return;
        scratch.clear();
        d->gameObject().GetComponentsInChildren<Item>(scratch);
        int active = static_cast<int>(scratch.size());
        for (; active < kItems; ++active) {
            const TypeItem kind = kKinds[next++ % std::size(kKinds)];
            const engine::Prefab* proto = d->Prototype(kind);
            if (!proto) continue;
            if (Item* item = d->GetPool(kind, *proto))
                item->Init({w.RandomFloat(-3.3f, 3.3f), w.RandomFloat(3.f, 6.3f), 0}, TypeBullet::Bullet1);
        }
    }
};

}  // namespace

int main() {
    bench::QuietLog();
    app::Options o;
    o.headless = true;
    o.level = 30;
    o.wave = 99;  // the last wave: the boss
    o.invincible = true;
    o.seed = 1;
    engine::World w(o.seed);
    if (!bench::BuildHeadlessGame(w, o)) return 1;

    ShotBoss* boss = nullptr;
    for (int i = 0; i < 60 * 60 && !boss; ++i) {
        w.Step(kFrame);
        boss = FindBoss(w);
    }
    if (!boss) {
        std::printf("no boss came on level 30\n");
        return 1;
    }
    const engine::Handle<ShotBoss> alive(boss);
    Heaviest heavy{w, 0, {}};
    heavy.FillPools();
    // A finger holds the ship (full speed) and sweeps it left and right under the boss.
    engine::Input* input = engine::Input::Get(w);
    const auto ship = [&w] { return PlayerController::In(w)->gameObject().position(); };
    input->FeedPointer(0, engine::TouchPhase::Began, engine::Camera::WorldToScreen(ship()));
    float sweep = 0;
    auto frame = [&] {
        if (ShotBoss* b = alive.get()) heavy.Apply(*b);
        sweep += kFrame;
        const engine::Vec3 at{3.f * std::sin(sweep * 1.3f), -4.f + std::sin(sweep * 0.7f), 0};
        input->FeedPointer(0, engine::TouchPhase::Moved, engine::Camera::WorldToScreen(at));
        w.Step(kFrame);
    };
    const int warm = static_cast<int>(kWarmUpSeconds / kFrame);
    for (int i = 0; i < warm; ++i) frame();
    const int frames = static_cast<int>(kMeasureSeconds / kFrame);
    const bench::Cost cost = bench::Measure([&] {
        for (int i = 0; i < frames; ++i) frame();
    });
    const engine::GameObject* poolObj = GamePlay::In(w) ? GamePlay::In(w)->shotPool.get() : nullptr;
    const engine::ShotPool* pool = poolObj ? poolObj->GetComponent<engine::ShotPool>() : nullptr;
    std::printf("boss alive: %s; %zu boss bullets flying, %zu made; state %d\n", alive.get() ? "yes" : "no",
                pool ? pool->ActiveCount() : 0, pool ? pool->made() : 0,
                static_cast<int>(Session::Of(w).state));
    std::printf("measured %d frames (%.0f s of game time) after %.0f s of warm-up; %lld allocations in all\n",
                frames, kMeasureSeconds, kWarmUpSeconds, cost.allocations);
    std::printf("boss frame: %.3f ms, allocations per frame: %lld\n", cost.ms / frames,
                bench::PerFrame(cost.allocations, frames));
    return 0;
}
