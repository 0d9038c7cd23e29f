/*
 * Times the enemies' attacks and supplies the items, bullets and pilot chickens they use. Awake
 * publishes the director and its sprites for the world, then schedules BeginAttack, which leads to
 * InitAttack and from there to InitMoveAttack; the latter two pick a random target under the
 * loader, message it and schedule themselves again. Item requests go through InstanceItem, which
 * decides by chance and picks a kind, to GetPool, which obtains the object. Callers that want no
 * chance use GetPool directly, and must expect null as well.
 */
#include "enemies/ChickenDirector.h"

#include "enemies/Chicken.h"
#include "engine/core/Log.h"
#include "engine/core/TweenManager.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "level/LevelLoader.h"
#include "level/LevelState.h"
#include "level/LoadingManager.h"
#include "session/GamePlay.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/Extensions.h"
#include "shell/Messages.h"

namespace game {
namespace {

constexpr float kFieldHalfWidth = 3.6f;
constexpr float kFieldHalfHeight = 6.4f;
constexpr int32_t kPilotHealth = 10;
// Levels up to this one let every item through on their boss wave.
constexpr int32_t kGenerousLevels = 3;

}  // namespace

void ChickenDirector::Awake() {
    SetInstanceIn(world(), this);
    ItemSpawner::SetCurrent(world(), this, this);
    SetInstanceIn<const ItemSprites>(world(), &sprites);
    DefineMethod("InitAttack", [this] { InitAttack(); });
    DefineMethod("InitMoveAttack", [this] { InitMoveAttack(); });
    DefineMethod("BeginAttack", [this] { Invoke("InitAttack", world().RandomFloat(0.f, 2.f)); });
    // A new level starts its dives from a single chain again.
    RegisterListener(this, EventID::Disable, [this](const engine::Value&) {
        // The two steps belong together: if the calls were cancelled but a full count kept,
        // InitAttack would never start a dive chain again.
        CancelInvoke("InitMoveAttack");
        diveChains_ = 0;
    });
    Invoke("BeginAttack", kStartDelay);
}

void ChickenDirector::OnDestroy() {
    ClearInstanceIn(world(), this);
    ClearInstanceIn<const ItemSprites>(world(), &sprites);
    // Withdraws only its own registration, so a director that has taken its place since stays
    // current.
    if (ItemSpawner::Current(world()) == this) ItemSpawner::SetCurrent(world(), nullptr, nullptr);
}

LevelLoader* ChickenDirector::Loader() const {
    // The directly assigned loader wins; otherwise it is reached through GamePlay's loading
    // manager. The result is null when neither leads to one, and the ticks then pick nobody.
    if (LevelLoader* l = loadMap.get()) return l;
    const GamePlay* gp = GamePlay::In(world());
    const LoadingManager* lm = gp ? gp->loadingManager.get() : nullptr;
    return lm ? lm->loadMap.get() : nullptr;
}

// --- attack and dive ticks ---

void ChickenDirector::InitAttack() {
    engine::World& w = world();
    if (LevelLoader* loader = Loader()) {
        // The member list is scratch space for one tick; it is emptied again after the pick so
        // that no chicken pointers are kept until the next.
        chickens_.clear();
        loader->gameObject().GetComponentsInChildren<Chicken>(chickens_, false);
        if (!chickens_.empty()) {
            Chicken* c =
                chickens_[static_cast<size_t>(w.RandomInt(0, static_cast<int32_t>(chickens_.size()) - 1))];
            if (c->gameObject().activeInHierarchy()) c->gameObject().SendMessage<msg::Attack>();
        }
        chickens_.clear();
    }
    // Scheduled outside the loader check, so a tick without a loader or chickens does not end the
    // attacks.
    Invoke("InitAttack", w.RandomFloat(0.f, 3.f));
    // Each attack tick adds one dive chain until kMaxDiveChains is reached. As every chain renews
    // itself, dive attempts become more frequent during the first ticks of a level and then level
    // off.
    if (diveChains_ < kMaxDiveChains) {
        ++diveChains_;
        Invoke("InitMoveAttack", w.RandomFloat(1.f, 3.f));
    }
}

void ChickenDirector::InitMoveAttack() {
    engine::World& w = world();
    if (LevelLoader* loader = Loader()) {
        const engine::GameObject& root = loader->gameObject();
        if (root.childCount() > 0) {
            // The draw covers inactive children too, so a thinned-out wave dives less often: with
            // 3 of 10 children active, 7 of 10 draws do nothing. RandomInt includes its upper
            // bound, hence the - 1.
            engine::GameObject* child = root.GetChild(
                static_cast<size_t>(w.RandomInt(0, static_cast<int32_t>(root.childCount()) - 1)));
            if (child->activeInHierarchy() && LevelState::Of(world()).idMap >= kFirstDiveLevel)
                child->SendMessage<msg::MoveAttack>();
        }
    }
    Invoke("InitMoveAttack", w.RandomFloat(1.f, 4.f));
}

// --- items ---

const engine::Prefab* ChickenDirector::Prototype(TypeItem kind) const {
    switch (kind) {
        case TypeItem::Egg:
            return &goEgg;
        case TypeItem::Drumstick:
            return &goDrumstick;
        case TypeItem::Shit:
            return &goShit;
        case TypeItem::BonusBullet:
            return &goBonus;
        case TypeItem::Gold:
            return &goGold;
        case TypeItem::Silver:
            return &goSilver;
        case TypeItem::Roast1:
            return &goRoast1;
        case TypeItem::Roast2:
            return &goRoast2;
        case TypeItem::BulletChicken9:
            return &goBulletChicken9;
        case TypeItem::Burger:
            return &goBurger;
        // Space bullets have no template here; InitBullet receives theirs from the caller.
        case TypeItem::BulletSpace:
            return nullptr;
    }
    return nullptr;
}

Item* ChickenDirector::InstanceItem(std::span<const TypeItem> kinds) {
    if (kinds.empty()) return nullptr;
    engine::World& w = world();
    const LevelState& level = LevelState::Of(w);
    const bool open = level.idMap <= kGenerousLevels && level.isWaveBoss();
    // Half of the requests are refused here, except on an open wave or for the bonus. On a boss
    // wave, level 3 lets everything through while level 4 is back to one in two. Only the first
    // kind is tested, so a list that starts with BonusBullet skips the draw as a whole.
    if (!open && kinds.front() != TypeItem::BonusBullet && w.RandomInt(0, 1) == 0) return nullptr;
    const TypeItem kind = kinds[static_cast<size_t>(w.RandomInt(0, static_cast<int32_t>(kinds.size()) - 1))];
    const engine::Prefab* proto = Prototype(kind);
    if (!proto) {
        engine::LogError("item director: no item template for kind {}", Name(kind));
        return nullptr;
    }
    return GetPool(kind, *proto);
}

Item* ChickenDirector::GetPool(TypeItem kind, const engine::Prefab& prototype) {
    if (!prototype.valid()) {
        engine::LogError("item director: the template for {} items is not set", Name(kind));
        return nullptr;
    }
    Item* item = game::InstanceItem<Item>(&gameObject(), prototype);
    if (!item) {
        engine::LogError("item director: template '{}' builds no falling item", prototype.name());
        return nullptr;
    }
    // The kind comes from the caller and need not match the template: Chicken9's second shot is
    // built from goBulletChicken9 but carries the chicken's own typeItem.
    item->typeItem = kind;
    return item;
}

Item* ChickenDirector::InstanceBulletBoss1(const engine::Vec3& pos) {
    engine::LogInfo("Ahihi");
    Item* item = GetPool(TypeItem::Egg, goEgg);
    if (!item) return nullptr;
    engine::World& w = world();
    engine::GameObject& obj = item->gameObject();
    if (auto* r = obj.GetComponent<engine::SpriteRenderer>(); r && !sprites.spriteItems.empty())
        r->SetSprite(sprites.spriteItems[0]);
    // Normalizing keeps the slant from changing the speed. At the extreme of 0.3 sideways to 1
    // down, the shot leans about 17 degrees from straight down.
    item->arrow = engine::Vec3{w.RandomFloat(-0.3f, 0.3f), -1, 0}.Normalized();
    obj.SetPosition(pos);
    item->speed = w.RandomFloat(0.5f, 2.f);
    item->typeItem = TypeItem::Egg;
    // Its own step moves it; a body left over from an earlier drop must not pull it too.
    if (auto* rb = obj.GetComponent<engine::Rigidbody2D>()) {
        rb->SetGravityScale(0);
        rb->SetVelocity({0, 0});
    }
    return item;
}

Item* ChickenDirector::InitBullet(const engine::Prefab& bullet) {
    if (!bullet.valid()) {
        engine::LogError("item director: a space chicken has no bullet template");
        return nullptr;
    }
    engine::GameObject* obj = InstanceItemObject(&gameObject(), bullet);
    if (!obj) return nullptr;
    // A reused bullet's last flight must not end this one.
    world().tweens().Kill(obj);
    auto* item = obj->GetComponent<Item>();
    if (!item) engine::LogError("item director: bullet template '{}' builds no falling item", bullet.name());
    return item;
}

Chicken* ChickenDirector::InitChicken() {
    LevelLoader* loader = Loader();
    // Pilots use the loader's first chicken template, so an empty list or an unset first entry
    // means no pilot.
    if (!loader || loader->arrChicken.empty() || !loader->arrChicken.front().valid()) {
        engine::LogError("item director: no chicken template for a pilot");
        return nullptr;
    }
    const engine::Prefab& tmpl = loader->arrChicken.front();
    // An idle chicken of that template serves again (woken, unturned, moved last), so that a long
    // game does not pile up dead pilots under the loader; otherwise a new copy.
    engine::GameObject* obj = InstanceItemObject(&loader->gameObject(), tmpl);
    if (!obj) return nullptr;
    obj->SetLocalScale(1.f);
    auto* chicken = obj->GetComponent<Chicken>();
    // Set here because a pilot from this method has not gone through Load1 or Load2, which take
    // the health from a cell.
    if (chicken) chicken->Health = kPilotHealth;
    if (!chicken) engine::LogError("item director: chicken template '{}' builds no chicken", tmpl.name());
    return chicken;
}

bool ChickenDirector::isEnableOnHit(const engine::Vec3& pos) {
    // The field is centred on the origin and its edges count as outside: x = 3.5 passes, x = 3.6
    // does not.
    return pos.x > -kFieldHalfWidth && pos.x < kFieldHalfWidth && pos.y > -kFieldHalfHeight &&
           pos.y < kFieldHalfHeight;
}

}  // namespace game
