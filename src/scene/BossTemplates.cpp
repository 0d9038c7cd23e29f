#include "scene/BossTemplates.h"

#include <array>

#include "enemies/BossBullet.h"
#include "enemies/ShotBoss.h"
#include "enemies/VolleyBoss.h"
#include "platform/Collider2D.h"
#include "platform/ShotController.h"
#include "platform/ShotPool.h"
#include "platform/SpriteRenderer.h"
#include "scene/EnemyTemplates.h"
#include "scene/PlayerScene.h"
#include "session/GamePlay.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;

// Drawing order within the play field: the body with the enemies, the bar over it, the bullets
// over everything but the explosions.
constexpr int32_t kOrderBody = 5;
constexpr int32_t kOrderBar = 6;
constexpr int32_t kOrderBullet = 40;

constexpr Vec2 kPicture{2.6f, 2.25f};
constexpr Vec2 kHitBox{2.1f, 1.5f};
constexpr float kBarY = 1.3f;
constexpr Vec2 kBar{2.f, 0.22f};
constexpr float kBarInset = 0.04f;

struct BossLook {
    const char* name;
    const char* sprite;
    int member;  // 0: the volley boss; 1-5: the shot-controller family
    float health;
    const char* travel;
    const char* rest;
    Vec2 gunTravel, gunRest;  // gun positions on the boss
};

constexpr std::array<BossLook, BossTemplates::kBosses> kLooks{{
    {"Boss0", "boss1", 0, 1500, "", "", {}, {}},
    {"Boss1", "boss2", 1, 1500, "Boss1Travel", "Boss1Rest", {0, -0.8f}, {0, -0.2f}},
    {"Boss2", "boss3", 2, 850, "Boss2Travel", "Boss2Rest", {0, -0.8f}, {0, 0}},
    {"Boss3", "boss4", 3, 900, "Boss3Travel", "Boss3Rest", {0, -0.8f}, {0, -0.2f}},
    {"Boss4", "boss5", 4, 850, "Boss4Travel", "Boss4Rest", {0, -0.7f}, {0, 0}},
    {"Boss5", "boss6", 5, 650, "Boss5Travel", "Boss5Rest", {0, -0.8f}, {0, -0.1f}},
}};

engine::SpriteRenderer* Sprite(GameObject& o, const char* sprite, Vec2 size, int32_t order) {
    auto* r = o.AddComponent<engine::SpriteRenderer>(sprite, size.x, size.y);
    r->sortingOrder = order;
    return r;
}

// The bar's fill hangs from a pivot at its left end, so scaling the pivot shortens it from the right.
GameObject* HealthBar(GameObject& boss) {
    engine::World& w = boss.world();
    GameObject* bar = w.CreateObject("HealthBar", &boss);
    bar->SetLocalPosition({0, kBarY, 0});
    Sprite(*bar, "boss_health_back", kBar, kOrderBar);
    GameObject* pivot = w.CreateObject("HealthFill", bar);
    const float inner = kBar.x - 2 * kBarInset;
    pivot->SetLocalPosition({-inner / 2, 0, 0});
    GameObject* fill = w.CreateObject("Fill", pivot);
    fill->SetLocalPosition({inner / 2, 0, 0});
    Sprite(*fill, "boss_health_fill", {inner, kBar.y - 2 * kBarInset}, kOrderBar + 1);
    return pivot;
}

GameObject* Gun(GameObject& boss, const char* name, const char* pattern, Vec2 at) {
    GameObject* gun = boss.world().CreateObject(name, &boss);
    gun->SetLocalPosition({at.x, at.y, 0});
    gun->AddComponent<engine::ShotController>()->pattern = pattern;
    return gun;
}

void BuildBoss(GameObject& o, const BossLook& look) {
    engine::World& w = o.world();
    Boss* boss = nullptr;
    if (look.member == 0) {
        boss = o.AddComponent<VolleyBoss>();
    } else {
        auto* shots = o.AddComponent<ShotBoss>();
        shots->member = look.member;
        shots->goShotList = {Gun(o, "Gun0", look.travel, look.gunTravel),
                             Gun(o, "Gun1", look.rest, look.gunRest)};
        boss = shots;
    }
    boss->Health = boss->MaxHealth = look.health;

    GameObject* body = w.CreateObject("Body", &o);
    boss->spriteRender = Sprite(*body, look.sprite, kPicture, kOrderBody);
    body->SetTag("Enemy");
    auto* c = body->AddComponent<engine::Collider2D>();
    c->SetBox(kHitBox);
    c->SetTrigger(true);
    boss->spriteHealth = HealthBar(o);
    boss->Eff = EnemyTemplates::Explosion(o, "Eff", 40, 3.f);
}

}  // namespace

engine::Prefab BossTemplates::Boss(int index) {
    if (index < 0 || index >= kBosses) return {};
    const BossLook& look = kLooks[static_cast<size_t>(index)];
    return engine::Prefab(look.name, [&look](GameObject& o) { BuildBoss(o, look); });
}

std::vector<engine::Prefab> BossTemplates::Bosses() {
    std::vector<engine::Prefab> out;
    out.reserve(kBosses);
    for (int i = 0; i < kBosses; ++i) out.push_back(Boss(i));
    return out;
}

engine::ShotPool* BossTemplates::BuildShotPool(engine::World& w, GameObject* field, GamePlay& gamePlay) {
    GameObject* obj = w.CreateObject("ShotPool", field);
    auto* pool = obj->AddComponent<engine::ShotPool>();
    pool->layer = kLayerBossBullet;
    pool->collisionMask = static_cast<uint16_t>(1u << kLayerShip);
    pool->sortingOrder = kOrderBullet;
    pool->decorate = [](GameObject& bullet) { bullet.AddComponent<BossBullet>(); };
    gamePlay.shotPool = obj;
    return pool;
}

}  // namespace game
