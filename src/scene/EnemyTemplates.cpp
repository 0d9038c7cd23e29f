/*
 * Turns cell kinds into prefabs for chickens and meteors, and sets up the chicken director with
 * the item templates it drops. Constant tables hold the looks; Chicken() and Meteor() pick a row
 * and wrap a builder in a prefab, which fills in an enemy's object when it is instantiated. The
 * builders share small helpers for sprites, trigger colliders and particle bursts. Prefabs keep
 * pointers or references into the tables, which is sound because the tables last as long as the
 * program.
 */
#include "scene/EnemyTemplates.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "enemies/BarrierChicken.h"
#include "enemies/Chicken.h"
#include "enemies/ChickenDirector.h"
#include "enemies/HitFlash.h"
#include "enemies/Meteor.h"
#include "enemies/SpaceChicken.h"
#include "enemies/SpriteFlap.h"
#include "engine/paths/WaypointFollower.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "scene/ParticleEffects.h"
#include "scene/PlayerScene.h"
#include "shell/GameTypes.h"
#include "shell/HarmKind.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;

// Drawing order within the play field: under the items (10), bullets and ship (their bursts, in
// particles.json, over them).
constexpr int32_t kOrderEnemy = 5;
// Chickens fly with their feet ahead along a path, so one flying down stays upright.
constexpr float kPathFaceOffset = 90.f;

// Chooses the sizes, burst scale and flap speed in BuildChicken. Barrier also changes the
// component type, while Super remains an ordinary Chicken with bigger numbers.
enum class Shape { Plain, Super, Barrier };

// A row of the chicken table. `frameB` is empty where the picture does not flap between two
// frames.
struct ChickenLook {
    const char* name;
    TypeChicken type;
    TypeItem drops;  // what msg::Attack drops
    const char* frameA;
    const char* frameB;
    Shape shape;
};

// One look per chicken; a cell kind picks its chicken by ChickenOf. The space chicken is built apart.
constexpr std::array<ChickenLook, EnemyTemplates::kChickenKinds> kChickens{{
    {"Chicken1", TypeChicken::Chicken1, TypeItem::Egg, "chicken1_a", "chicken1_b", Shape::Plain},
    {"Chicken2", TypeChicken::Chicken2, TypeItem::Egg, "chicken2_a", "chicken2_b", Shape::Plain},
    {"Chicken3", TypeChicken::Chicken3, TypeItem::Egg, "chicken3_a", "chicken3_b", Shape::Plain},
    {"Chicken4", TypeChicken::Chicken4, TypeItem::Egg, "chicken4_a", "chicken4_b", Shape::Plain},
    {"Chicken5", TypeChicken::Chicken5, TypeItem::Shit, "chicken5_a", "chicken5_b", Shape::Plain},
    {"Chicken6", TypeChicken::Chicken6, TypeItem::Egg, "chicken6_a", "chicken6_b", Shape::Plain},
    {"SpaceChicken", TypeChicken::SpaceChicken, TypeItem::BulletSpace, "space_chicken", "", Shape::Plain},
    {"Chicken7", TypeChicken::Chicken7, TypeItem::Egg, "chicken7_a", "chicken7_b", Shape::Plain},
    {"Chicken8", TypeChicken::Chicken8, TypeItem::Shit, "chicken8_a", "chicken8_b", Shape::Plain},
    {"Chicken9", TypeChicken::Chicken9, TypeItem::BulletChicken9, "chicken9_a", "chicken9_b", Shape::Plain},
    {"Chicken10", TypeChicken::Chicken10, TypeItem::Shit, "chicken10_a", "chicken10_b", Shape::Plain},
    {"SuperChicken", TypeChicken::SuperChicken, TypeItem::Egg, "super_chicken_a", "super_chicken_b",
     Shape::Super},
    {"BarrierChicken", TypeChicken::BarrierChicken, TypeItem::Egg, "barrier", "", Shape::Barrier},
}};

// Searches by type, so the order of the rows in the table does not matter here. The pointer leads
// into the constant table and stays valid; null means that no row has this type.
const ChickenLook* LookOf(TypeChicken type) {
    for (const ChickenLook& look : kChickens)
        if (look.type == type) return &look;
    return nullptr;
}

// The collider radius is a little under half the picture's size, so the rim of the picture does
// not count as a hit: Meteor2 is 0.8 wide, half of that is 0.4, and its radius is 0.36.
struct MeteorLook {
    const char* name;
    const char* sprite;
    float size;    // picture, world units
    float radius;  // collider
    int debris;    // explosion particles
};

// Indexed directly by cell kind, unlike the chicken table, so moving a row changes which meteor a
// level gets. With fewer rows than kMeteorKinds the rest would be zero-filled without a compile
// error, leaving null names.
constexpr std::array<MeteorLook, EnemyTemplates::kMeteorKinds> kMeteors{{
    {"Meteor1", "meteor1", 0.5f, 0.22f, 10},
    {"Meteor2", "meteor2", 0.8f, 0.36f, 16},
    {"Meteor3", "meteor3", 1.2f, 0.55f, 24},
}};

// --- pieces ---

engine::SpriteRenderer* Sprite(GameObject& o, std::string_view sprite, Vec2 size) {
    auto* r = o.AddComponent<engine::SpriteRenderer>(sprite, size.x, size.y);
    r->sortingOrder = kOrderEnemy;
    return r;
}

// The hit target: a trigger on the default layer, tagged for the bullets and the rocket.
engine::Collider2D* EnemyBox(GameObject& o, Vec2 size) {
    o.SetTag("Enemy");
    auto* c = o.AddComponent<engine::Collider2D>();
    c->SetBox(size);
    c->SetTrigger(true);
    return c;
}

// The round counterpart of EnemyBox, with the same tag and trigger setting, so meteors are found
// as targets in the same way as chickens.
void EnemyCircle(GameObject& o, float radius) {
    o.SetTag("Enemy");
    auto* c = o.AddComponent<engine::Collider2D>();
    c->SetCircle(radius);
    c->SetTrigger(true);
}

// An effect of assets/config/particles.json at `scale`.
engine::ParticleSettings Tuned(GameObject& o, std::string_view effect, float scale) {
    return ParticleEffects::Of(o.world()).Settings(effect, scale);
}

// Makes a child of `parent` with one particle system. The returned object can be the parent of
// further effects, which is how the bursts below are layered.
GameObject* Effect(GameObject& parent, const char* name, engine::ParticleSettings settings) {
    GameObject* o = parent.world().CreateObject(name, &parent);
    o->AddComponent<engine::ParticleSystem>(std::move(settings));
    return o;
}

// The feather burst of a chicken: feathers, sparks and a puff, all within the 0.3 s before the
// chicken goes (its particles go with it).
GameObject* FeatherBurst(GameObject& parent, float scale) {
    // The sparks and the puff hang under the feathers' object, so a single pointer to "Eff"
    // reaches all three. Unlike Blast, the burst is not hidden here.
    GameObject* eff = Effect(parent, "Eff", Tuned(parent, "feathers", scale));
    Effect(*eff, "Spark", Tuned(parent, "feather_sparks", scale));
    Effect(*eff, "Puff", Tuned(parent, "feather_puff", scale));
    return eff;
}

// A bigger blast that plays when its object is shown (wrecks and meteors), built hidden, with
// `debris` chips.
GameObject* Blast(GameObject& parent, const char* name, int debris, float scale) {
    GameObject* eff = Effect(parent, name, Tuned(parent, "blast_puff", scale));
    engine::ParticleSettings chips = Tuned(parent, "blast_debris", scale);
    // The chip count replaces the first burst's count from the settings. The particle cap is set
    // to the same number, so a large meteor's 24 chips are not cut short by a lower configured
    // limit. Settings without bursts are left as they are, since front() on an empty list is
    // undefined.
    if (!chips.bursts.empty()) {
        chips.bursts.front().count = debris;
        chips.maxParticles = debris;
    }
    Effect(*eff, "Debris", std::move(chips));
    Effect(*eff, "Spark", Tuned(parent, "blast_sparks", scale));
    // The puff is the parent of the debris and sparks, so hiding or showing this one object
    // switches all three together.
    eff->SetActive(false);
    return eff;
}

void AddFollower(GameObject& o) {
    o.AddComponent<engine::WaypointFollower>()->faceOffset = kPathFaceOffset;
}

// --- builders ---

void BuildChicken(GameObject& o, const ChickenLook& look) {
    engine::World& w = o.world();
    const bool super = look.shape == Shape::Super;
    const bool barrier = look.shape == Shape::Barrier;
    Chicken* chicken = nullptr;
    BarrierChicken* plate = nullptr;
    // For a barrier, `chicken` and `plate` point to the same component: the shared fields are set
    // through the first and its own renderer field through the second. `plate` stays null for the
    // other shapes and serves as the test further down.
    if (barrier) {
        chicken = plate = o.AddComponent<BarrierChicken>();
    } else {
        chicken = o.AddComponent<Chicken>();
    }
    chicken->typeChicken = look.type;
    chicken->typeItem = look.drops;
    o.AddComponent<HarmKind>()->what = barrier ? "barrier chicken" : "chicken";
    AddFollower(o);

    GameObject* body = w.CreateObject("Body", &o);
    // Picture sizes per shape. The hit boxes set below are smaller on both axes, for example 0.6
    // by 0.52 inside a plain chicken's 0.72 by 0.64, so the two need to be changed together.
    const Vec2 picture = super ? Vec2{1.04f, 0.96f} : barrier ? Vec2{0.8f, 0.64f} : Vec2{0.72f, 0.64f};
    engine::SpriteRenderer* r = Sprite(*body, look.frameA, picture);
    // A barrier has one picture and hands its renderer to the component. The others flap between
    // two frames, the super chicken at 0.2 instead of 0.16.
    if (plate) {
        plate->spriteRender = r;
    } else {
        body->AddComponent<SpriteFlap>(look.frameA, look.frameB, super ? 0.2f : 0.16f);
    }
    EnemyBox(*body, super ? Vec2{0.9f, 0.8f} : barrier ? Vec2{0.76f, 0.6f} : Vec2{0.6f, 0.52f});
    // The burst is a child of the chicken's root, beside "Body", so it can still show while the
    // body is hidden.
    chicken->Eff = FeatherBurst(o, super ? 1.4f : 1.f);
    o.AddComponent<HitFlash>();
}

// Sets up a rider whose body can leave the path: the follower moves the root, while the rigid
// body, the collider and the blast all belong to "Body" and so stay together when physics moves
// it.
void BuildSpaceChicken(GameObject& o) {
    engine::World& w = o.world();
    auto* space = o.AddComponent<SpaceChicken>();
    space->goBullet = ItemTemplate(TypeItem::BulletSpace);
    o.AddComponent<HarmKind>()->what = "space chicken";
    AddFollower(o);

    GameObject* body = w.CreateObject("Body", &o);
    // Flies with its vehicle (no gravity, no spin) until it is shot down.
    auto* rb = body->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetFreezeRotation(true);
    space->rigid2d = rb;
    space->spriteRender = Sprite(*body, space->spriteFlying, {0.96f, 0.72f});
    space->bodyCollider = EnemyBox(*body, {0.9f, 0.5f});
    // Builds a mask with the single bit of the player's bullet layer; layer 3, say, would give 8.
    // The cast keeps 16 bits, so the layer number must stay below 16.
    space->explodedMask = static_cast<uint16_t>(1u << kLayerPlayerBullet);
    space->Eff = Blast(*body, "Eff", 14, 1.f);
    o.AddComponent<HitFlash>();
}

// Builds a meteor with a round collider and no path follower. The component gets the body and the
// explosion as separate objects, so one can be hidden while the other plays.
void BuildMeteor(GameObject& o, const MeteorLook& look) {
    engine::World& w = o.world();
    auto* meteor = o.AddComponent<Meteor>();
    o.AddComponent<HarmKind>()->what = "meteor";
    GameObject* body = w.CreateObject("Body", &o);
    Sprite(*body, look.sprite, {look.size, look.size});
    EnemyCircle(*body, look.radius);
    meteor->goBody = body;
    // The medium meteor, 0.8 wide, is the reference for the blast scale: 0.5 gives 0.625, 0.8
    // gives 1 and 1.2 gives 1.5. The chip count comes from the table and is not scaled here.
    meteor->effExplode = Blast(o, "Explode", look.debris, look.size / 0.8f);
    o.AddComponent<HitFlash>();
}

}  // namespace

// Opens the file's own Blast to other builders. The caller must show the returned object to play
// it.
GameObject* EnemyTemplates::Explosion(GameObject& parent, const char* name, int debris, float scale) {
    return Blast(parent, name, debris, scale);
}

// The kind goes through ChickenOf and is not a row number in the look table. The prefab is empty
// when ChickenOf gives no chicken for the kind or when the table has no row for it.
engine::Prefab EnemyTemplates::Chicken(int kind) {
    const std::optional<TypeChicken> type = ChickenOf(static_cast<TypeEnemy>(kind));
    const ChickenLook* look = type ? LookOf(*type) : nullptr;
    if (!look) return {};
    // The space chicken needs physics and a wreck blast, so it has its own builder, which takes no
    // look; the table supplies its name.
    if (*type == TypeChicken::SpaceChicken)
        return engine::Prefab(look->name, [](GameObject& o) { BuildSpaceChicken(o); });
    return engine::Prefab(look->name, [look](GameObject& o) { BuildChicken(o, *look); });
}

engine::Prefab EnemyTemplates::Meteor(int kind) {
    // The range check comes before the cast to size_t, where a negative kind would become a huge
    // index.
    if (kind < 0 || kind >= kMeteorKinds) return {};
    const MeteorLook& look = kMeteors[static_cast<size_t>(kind)];
    return engine::Prefab(look.name, [&look](GameObject& o) { BuildMeteor(o, look); });
}

std::vector<engine::Prefab> EnemyTemplates::Chickens() {
    std::vector<engine::Prefab> out;
    out.reserve(kChickenKinds);
    // An empty prefab is still pushed, so position i in the list always stands for cell kind i.
    for (int i = 0; i < kChickenKinds; ++i) out.push_back(Chicken(i));
    return out;
}

std::vector<engine::Prefab> EnemyTemplates::Meteors() {
    std::vector<engine::Prefab> out;
    out.reserve(kMeteorKinds);
    for (int i = 0; i < kMeteorKinds; ++i) out.push_back(Meteor(i));
    return out;
}

// Fills in the director's item fields by name. A new kind of drop needs a field there and a line
// here.
void EnemyTemplates::SetItemTemplates(ChickenDirector& d) {
    d.goBonus = ItemTemplate(TypeItem::BonusBullet);
    d.goEgg = ItemTemplate(TypeItem::Egg);
    d.goDrumstick = ItemTemplate(TypeItem::Drumstick);
    d.goShit = ItemTemplate(TypeItem::Shit);
    d.goGold = ItemTemplate(TypeItem::Gold);
    d.goSilver = ItemTemplate(TypeItem::Silver);
    d.goRoast1 = ItemTemplate(TypeItem::Roast1);
    d.goRoast2 = ItemTemplate(TypeItem::Roast2);
    d.goBulletChicken9 = ItemTemplate(TypeItem::BulletChicken9);
    d.goBurger = ItemTemplate(TypeItem::Burger);
}

ChickenDirector* EnemyTemplates::BuildDirector(engine::World& w, GameObject* field) {
    GameObject* obj = w.CreateObject("ChickenDirector", field);
    // Wired before it wakes (it wakes with the field).
    const bool wasActive = obj->activeSelf();
    obj->SetActive(false);
    auto* d = obj->AddComponent<ChickenDirector>();
    SetItemTemplates(*d);
    // Puts back the state the object was created with instead of forcing it on. If it is active
    // under an active field, the director can wake here, with its templates already set.
    obj->SetActive(wasActive);
    return d;
}

}  // namespace game
