#include "scene/BossTemplates.h"

#include "enemies/BossBullet.h"
#include "enemies/HealthBarPlacement.h"
#include "enemies/ShotBoss.h"
#include "enemies/VolleyBoss.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/shots/ShotController.h"
#include "engine/shots/ShotPool.h"
#include "scene/EnemyTemplates.h"
#include "scene/GameplayScene.h"
#include "scene/PlayerScene.h"
#include "session/GamePlay.h"
#include "shell/HarmKind.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;

// Drawing order within the play field: the bullets over the ship and the rockets, the boss over
// its own bullets (they never hide it), its bar over it, the explosions over everything.
constexpr int32_t kOrderBody = 45;
constexpr int32_t kOrderBar = 46;
constexpr int32_t kOrderBullet = 40;

constexpr Vec2 kPicture{2.6f, 2.25f};
constexpr float kBarY = 1.3f;
constexpr Vec2 kBar{2.f, 0.22f};
constexpr float kBarInset = 0.04f;
constexpr Vec2 kTell{0.8f, 0.8f};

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
    auto* place = bar->AddComponent<HealthBarPlacement>();
    place->aboveBoss = kBarY;
    // Wholly below the display strip, with a hair of room.
    place->topY = kHudBottomY - kBar.y / 2 - 0.06f;
    Sprite(*bar, "boss_health_back", kBar, kOrderBar);
    GameObject* pivot = w.CreateObject("HealthFill", bar);
    const float inner = kBar.x - 2 * kBarInset;
    pivot->SetLocalPosition({-inner / 2, 0, 0});
    GameObject* fill = w.CreateObject("Fill", pivot);
    fill->SetLocalPosition({inner / 2, 0, 0});
    Sprite(*fill, "boss_health_fill", {inner, kBar.y - 2 * kBarInset}, kOrderBar + 1);
    return pivot;
}

GameObject* Gun(GameObject& boss, const char* name, const BossGun& g) {
    GameObject* gun = boss.world().CreateObject(name, &boss);
    gun->SetLocalPosition({g.at.x, g.at.y, 0});
    auto* shots = gun->AddComponent<engine::ShotController>();
    shots->pattern = g.pattern;
    // The flare that announces an aimed volley, over the boss.
    GameObject* tell = boss.world().CreateObject("Tell", gun);
    Sprite(*tell, "boss_tell", kTell, kOrderBar + 2);
    tell->SetActive(false);
    shots->tell = tell;
    return gun;
}

void BuildBoss(GameObject& o, const BossEntry& look) {
    engine::World& w = o.world();
    o.AddComponent<HarmKind>()->what = "boss";
    Boss* boss = nullptr;
    if (look.member == 0) {
        boss = o.AddComponent<VolleyBoss>();
    } else {
        auto* shots = o.AddComponent<ShotBoss>();
        shots->member = look.member;
        shots->goShotList = {Gun(o, "Gun0", look.travel), Gun(o, "Gun1", look.rest)};
        boss = shots;
    }
    // The volley boss's health is fixed, whatever the table says and whatever the ship's weapon.
    const bool volley = look.member == 0;
    boss->baseHealth = boss->Health = boss->MaxHealth = volley ? VolleyBoss::kFullHealth : look.health;
    boss->healthPerWeaponLevel = volley ? 0.f : look.healthPerWeaponLevel;

    GameObject* body = w.CreateObject("Body", &o);
    boss->spriteRender = Sprite(*body, look.sprite.c_str(), kPicture, kOrderBody);
    body->SetTag("Enemy");
    auto* c = body->AddComponent<engine::Collider2D>();
    c->SetBox(Boss::kHitBox);
    c->SetTrigger(true);
    boss->spriteHealth = HealthBar(o);
    boss->Eff = EnemyTemplates::Explosion(o, "Eff", 40, 3.f);
}

}  // namespace

engine::Prefab BossTemplates::Boss(const BossEntry& entry) {
    // The entry is captured by value, so the template stays valid after the caller's entry is
    // gone.
    return engine::Prefab(entry.name, [entry](GameObject& o) { BuildBoss(o, entry); });
}

engine::Prefab BossTemplates::Boss(int index) {
    const BossTable& table = GameBossTable();
    // The sign is tested before the cast, since a negative number would turn into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= table.bosses.size()) return {};
    const auto& entry = table.bosses[static_cast<size_t>(index)];
    return entry ? Boss(*entry) : engine::Prefab{};
}

std::vector<engine::Prefab> BossTemplates::Bosses() {
    std::vector<engine::Prefab> out;
    const size_t n = GameBossTable().bosses.size();
    out.reserve(n);
    // Bad entries are added as invalid templates rather than skipped, so later bosses keep their
    // numbers.
    for (size_t i = 0; i < n; ++i) out.push_back(Boss(static_cast<int>(i)));
    return out;
}

engine::ShotPool* BossTemplates::BuildShotPool(engine::World& w, GameObject* field, GamePlay& gamePlay) {
    GameObject* obj = w.CreateObject("ShotPool", field);
    auto* pool = obj->AddComponent<engine::ShotPool>();
    pool->layer = kLayerBossBullet;
    // A mask has one bit per layer; this one holds just the ship's.
    pool->collisionMask = static_cast<uint16_t>(1u << kLayerShip);
    pool->sortingOrder = kOrderBullet;
    pool->decorate = [](GameObject& bullet) { bullet.AddComponent<BossBullet>(); };
    gamePlay.shotPool = obj;
    return pool;
}

}  // namespace game
