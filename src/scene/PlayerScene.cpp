/*
 * Builds the player's side of the play field in code: small helpers add a sprite, a collider or a
 * particle effect to an object, and the template functions wrap such steps in prefabs whose lambda
 * fills an object when it runs. BuildPlayer sets up the physics first, then the bounds, the bullet
 * manager, the rocket parent and marker, and last the ship, which is given those rocket objects.
 * BuildRocketButton comes after it because it takes the finished ship. Which things meet is
 * decided by the layer and mask that each collider gets here.
 */
#include "scene/PlayerScene.h"

#include <array>
#include <string>

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "player/Item.h"
#include "player/PlayerBullet.h"
#include "player/PlayerController.h"
#include "player/PlayerGun.h"
#include "player/Rocket.h"
#include "scene/ParticleEffects.h"
#include "shell/Extensions.h"

namespace game {
namespace {

using engine::Collider2D;
using engine::GameObject;
using engine::Vec2;
using engine::World;

// The mask bit of a layer, e.g. Bit(3) is 8. A collision mask has 16 bits, so a layer must lie in
// 0 to 15; a higher one would be cut off to an empty mask.
constexpr uint16_t Bit(int layer) {
    return static_cast<uint16_t>(1u << layer);
}
// Enemies and everything else the game puts on the default layer.
constexpr uint16_t kDefaultBit = Bit(0);

// Drawing order within the play field; the effects' orders are in particles.json (the flame
// under the ship, the trail under the rocket, the blasts over both).
constexpr int32_t kOrderItem = 10;
constexpr int32_t kOrderBullet = 20;
// The gaps of ten leave room for parts drawn next to their owner: the shield takes 31, just over
// the ship, and the gift box's glow 9, just under the items.
constexpr int32_t kOrderShip = 30;
constexpr int32_t kOrderRocket = 40;

// Below the visible field, whose bottom edge is at -6.4, so the ship starts out of sight.
constexpr float kShipY = -8.f;
// Clear of the banner along the bottom (at most 64 canvas pixels tall over the field).
constexpr engine::Vec3 kRocketMarker{2.85f, -5.1f, 0};
// Rocket button, canvas pixels.
constexpr Vec2 kRocketButtonSize{110, 110};

engine::SpriteRenderer* Sprite(GameObject& o, std::string_view sprite, float w, float h, int32_t order) {
    auto* r = o.AddComponent<engine::SpriteRenderer>(sprite, w, h);
    r->sortingOrder = order;
    return r;
}

// `size` is the full width and height, not half extents: the floor is 1 high and its centre is
// placed 0.5 under its top surface.
Collider2D* Box(GameObject& o, Vec2 size, bool trigger, int layer, uint16_t mask) {
    auto* c = o.AddComponent<Collider2D>();
    c->SetBox(size);
    c->SetTrigger(trigger);
    c->SetLayer(layer);
    c->SetCollisionMask(mask);
    return c;
}

Collider2D* Circle(GameObject& o, float radius, bool trigger, int layer, uint16_t mask) {
    auto* c = o.AddComponent<Collider2D>();
    c->SetCircle(radius);
    c->SetTrigger(trigger);
    c->SetLayer(layer);
    c->SetCollisionMask(mask);
    return c;
}

// An effect of assets/config/particles.json.
engine::ParticleSystem* Effect(GameObject& o, std::string_view name) {
    return o.AddComponent<engine::ParticleSystem>(ParticleEffects::Of(o.world()).Settings(name));
}

// --- items ---

struct ItemLook {
    TypeItem kind;
    const char* name;
    const char* sprite;
    Vec2 size;  // picture, world units
    // Decides three things in BuildItem: a solid collider or a trigger, a dynamic or a kinematic
    // body, and whether the friction and drag values are set.
    bool solid;
    // Tells how `shape` is read: the egg's {0.15, 0} is a circle of radius 0.15, the drumstick's
    // {0.34, 0.3} a box of that width and height.
    bool circle;
    Vec2 shape;  // box size, or radius in x
};

// Food and coins are solid (they land, bounce and roll); the rest are triggers.
constexpr std::array<ItemLook, 11> kItems{{
    {TypeItem::Egg, "ItemEgg", "egg", {0.28f, 0.36f}, false, true, {0.15f, 0}},
    {TypeItem::Drumstick, "ItemDrumstick", "drumstick", {0.4f, 0.4f}, true, false, {0.34f, 0.3f}},
    {TypeItem::Shit, "ItemShit", "shit", {0.3f, 0.3f}, false, true, {0.14f, 0}},
    {TypeItem::BonusBullet, "ItemBonusBullet", "gift_box", {0.48f, 0.48f}, false, false, {0.44f, 0.44f}},
    {TypeItem::Gold, "ItemGold", "coin_gold", {0.36f, 0.36f}, true, false, {0.3f, 0.3f}},
    {TypeItem::Silver, "ItemSilver", "coin_silver", {0.32f, 0.32f}, true, false, {0.27f, 0.27f}},
    {TypeItem::Roast1, "ItemRoast1", "meat1", {0.48f, 0.4f}, true, false, {0.42f, 0.32f}},
    {TypeItem::Roast2, "ItemRoast2", "meat2", {0.52f, 0.44f}, true, false, {0.46f, 0.36f}},
    {TypeItem::BulletSpace, "ItemBulletSpace", "bullet_space", {0.2f, 0.2f}, false, true, {0.09f, 0}},
    {TypeItem::BulletChicken9,
     "ItemBulletChicken9",
     "bullet_chicken9",
     {0.16f, 0.3f},
     false,
     false,
     {0.12f, 0.26f}},
    {TypeItem::Burger, "ItemBurger", "hamburger", {0.48f, 0.44f}, false, false, {0.42f, 0.38f}},
}};

// Finds the row by the enum's value, so the rows of kItems must stand in the order of TypeItem; a
// new kind goes in at its own position. A value outside the table, negative ones included, gets
// row 0, the egg.
const ItemLook& LookOf(TypeItem kind) {
    const auto i = static_cast<size_t>(kind);
    return kItems[i < kItems.size() ? i : 0];
}

void BuildItem(GameObject& o, const ItemLook& look) {
    Sprite(o, look.sprite, look.size.x, look.size.y, kOrderItem);
    if (look.kind == TypeItem::BonusBullet) {
        // The glow behind the box; Init picks its picture by the bonus kind.
        GameObject* glow = o.world().CreateObject("Glow", &o);
        Sprite(*glow, "gift_fx_red", 0.72f, 0.72f, kOrderItem - 1);
    }
    auto* body = o.AddComponent<engine::Rigidbody2D>();
    // Gravity is off even for solid items, so none falls by gravity until its scale is changed.
    body->SetGravityScale(0);
    body->SetKinematic(!look.solid);  // as the item's Init sets it: only food and coins fall freely
    // 8 + 32 + 64 = 104. The default layer and the player's bullets are left out, so items pass
    // through enemies and shots.
    const uint16_t mask = Bit(kLayerShip) | Bit(kLayerItem) | Bit(kLayerBounds);
    Collider2D* c = look.circle ? Circle(o, look.shape.x, !look.solid, kLayerItem, mask)
                                : Box(o, look.shape, !look.solid, kLayerItem, mask);
    // Friction and bounce matter only where a contact pushes back, so the triggers keep the
    // defaults.
    if (look.solid) {
        // Settles on the floor instead of rolling for ever.
        c->SetFriction(0.8f);
        c->SetBounciness(0.3f);
        body->SetAngularDrag(1.5f);
        body->SetDrag(0.2f);
    }
    // One component serves the whole table; typeItem is what tells the kinds apart afterwards.
    auto* item = o.AddComponent<Item>();
    item->typeItem = look.kind;
}

}  // namespace

// --- templates ---

engine::Prefab BulletTemplate() {
    return engine::Prefab("Bullet", [](GameObject& o) {
        // Each kind's picture at its own size.
        Sprite(o, "bullet1", 0, 0, kOrderBullet);
        // Kinematic, so neither gravity nor a collision changes the bullet's path.
        o.AddComponent<engine::Rigidbody2D>()->SetKinematic(true);
        // 1 + 64 = 65: the mask names enemies and the bounds' layer, and leaves out the ship,
        // items and other bullets.
        Box(o, {0.14f, 0.36f}, true, kLayerPlayerBullet, kDefaultBit | Bit(kLayerBounds));
        o.AddComponent<PlayerBullet>();
        o.SetActive(false);
    });
}

engine::Prefab RocketHitTemplate() {
    return engine::Prefab("RocketHit", [](GameObject& o) { Effect(o, "rocket_hit"); });
}

// Hands the Rocket component its three effects: the trail and the blast as children built with it,
// the hit explosion as a prefab, since one is needed for each thing hit.
engine::Prefab RocketTemplate() {
    return engine::Prefab("Rocket", [](GameObject& o) {
        World& w = o.world();
        Sprite(o, "rocket", 0.4f, 0.9f, kOrderRocket);
        auto* rocket = o.AddComponent<Rocket>();
        GameObject* trail = w.CreateObject("Trail", &o);
        // 0.45 is half of the picture's 0.9 height, which puts the trail at the rocket's tail.
        trail->SetLocalPosition({0, -0.45f, 0});
        trail->SetLocalRotation(180);
        rocket->goEff1 = Effect(*trail, "rocket_trail");
        GameObject* blast = w.CreateObject("Blast", &o);
        rocket->goEff = Effect(*blast, "rocket_blast");
        // Hidden only after the effect has been added, so goEff already points at it; the object
        // has to be activated for the blast to show.
        blast->SetActive(false);
        rocket->goEff3 = RocketHitTemplate();
    });
}

// Reads the same row as ItemTemplate, so the two names cannot drift apart; an unknown kind gives
// "ItemEgg" in both.
std::string_view ItemTemplateName(TypeItem kind) {
    return LookOf(kind).name;
}

// The lambda may hold the row by reference because kItems lives as long as the program; a local
// copy would be gone by the time the prefab builds.
engine::Prefab ItemTemplate(TypeItem kind) {
    const ItemLook& look = LookOf(kind);
    return engine::Prefab(look.name, [&look](GameObject& o) { BuildItem(o, look); });
}

// --- field ---

void BuildFieldBounds(World& w, GameObject* parent) {
    // 1 + 8 + 32 + 16 = 57. Boss bullets are not in it, so they fly out through the walls and the
    // floor.
    constexpr uint16_t kBoundsMask =
        kDefaultBit | Bit(kLayerShip) | Bit(kLayerItem) | Bit(kLayerPlayerBullet);
    // Wide enough for hazards that leave the field at a side on their way down.
    GameObject* floor = w.CreateObject("Floor", parent);
    floor->SetTag("Floor");
    floor->SetPosition({0, kFloorTop - 0.5f, 0});
    // The centre is at -6.3 - 0.5 = -6.8 and the box is 1 high, so its top is kFloorTop exactly.
    // It reaches from x = -20 to 20.
    Box(*floor, {40, 1}, false, kLayerBounds, kBoundsMask)->SetFriction(0.9f);

    for (float side : {-1.f, 1.f}) {
        GameObject* wall = w.CreateObject(side < 0 ? "WallLeft" : "WallRight", parent);
        wall->SetTag("Wall");
        // The wall is 1 wide and its centre sits 0.5 beyond kWallInner: 4.1 on the right, with the
        // inner face at 3.6. At 22 high around y = 4 it runs from -7, below the floor's top, up to
        // 15.
        wall->SetPosition({side * (kWallInner + 0.5f), 4, 0});
        Box(*wall, {1, 22}, false, kLayerBounds, kBoundsMask);
    }

    // Backstop across the top, above y = 8 where bullets leave by themselves.
    BuildBulletStop(w, parent, {0, 8.9f}, {40, 1.2f});
}

// Sits on the bounds' layer, which the bullet's own mask names, and names only the bullets' layer
// in return; ships and items pass through it.
GameObject* BuildBulletStop(World& w, GameObject* parent, Vec2 center, Vec2 size) {
    GameObject* stop = w.CreateObject("BulletStop", parent);
    stop->SetTag("BulletManager");
    stop->SetPosition({center.x, center.y, 0});
    Box(*stop, size, true, kLayerBounds, Bit(kLayerPlayerBullet));
    return stop;
}

PlayerParts BuildPlayer(World& w, GameObject* field) {
    // Comes before the first collider is made, so that the world gets its physics with the field's
    // grid.
    engine::Physics2D::Install(w, kFieldContactGrid);
    // A finger lands on the ship, not on the shots and pickups flying past it.
    if (engine::PointerRouter* router = engine::PointerRouter::Get(w))
        router->pressLayerMask &= ~((1u << kLayerPlayerBullet) | (1u << kLayerItem));
    PlayerParts parts;
    BuildFieldBounds(w, field);

    GameObject* bullets = w.CreateObject("BulletManager", field);
    parts.bullets = bullets->AddComponent<PlayerGun>();
    parts.bullets->prbBullet.push_back(BulletTemplate());

    parts.rockets = w.CreateObject("Rockets", field);
    parts.rocketMarker = w.CreateObject("RocketMarker", field);
    parts.rocketMarker->SetPosition(kRocketMarker);

    // Built inactive so that every field is set before it wakes.
    GameObject* ship = w.CreateObject("Player", field);
    ship->SetActive(false);
    ship->SetTag("Player");
    ship->SetPosition({0, kShipY, 0});
    Sprite(*ship, "ship", 0.9f, 1.0f, kOrderShip);
    // Kinematic, so hitting an item or the floor cannot push the ship off its course.
    ship->AddComponent<engine::Rigidbody2D>()->SetKinematic(true);
    auto* body = ship->AddComponent<Collider2D>();
    constexpr std::array<Vec2, 6> kHull{
        {{0, 0.48f}, {0.2f, 0.1f}, {0.44f, -0.3f}, {0.3f, -0.46f}, {-0.3f, -0.46f}, {-0.44f, -0.3f}}};
    body->SetPolygon(kHull);
    body->SetLayer(kLayerShip);
    // Everything except the player's own bullets. `~` works on an int and would give -17 here; the
    // cast brings it back to the 16-bit mask 65519.
    body->SetCollisionMask(static_cast<uint16_t>(~Bit(kLayerPlayerBullet)));

    GameObject* gun = w.CreateObject("Gun", ship);
    // Half of the picture's height of 1.0, so shots start at the nose; the flame sits at the same
    // distance below.
    gun->SetLocalPosition({0, 0.5f, 0});

    GameObject* flame = w.CreateObject("Flame", ship);
    flame->SetLocalPosition({0, -0.5f, 0});
    flame->SetLocalRotation(180);
    auto* eff = Effect(*flame, "ship_flame");

    GameObject* boom = w.CreateObject("Explosion", ship);
    auto* effDie = Effect(*boom, "ship_explosion");
    boom->SetActive(false);  // shown only when the ship dies

    GameObject* shield = w.CreateObject("Safe", ship);
    shield->SetTag("Safe");
    Sprite(*shield, "shield", 1.4f, 1.4f, kOrderShip + 1);
    // The radius is half of the 1.4 picture, so the touch area matches what is drawn. It uses the
    // ship's layer and mask, so whatever can meet the hull can meet the shield; being a trigger,
    // it blocks nothing.
    Circle(*shield, 0.7f, true, kLayerShip, static_cast<uint16_t>(~Bit(kLayerPlayerBullet)));

    // Added after the children, whose objects and effects it is given, and while the ship is still
    // inactive. A new field that the controller needs on waking must be set here, before
    // SetActive(true).
    auto* pc = ship->AddComponent<PlayerController>();
    pc->arrGun1.push_back(gun);
    pc->goSafe = shield;
    pc->eff = eff;
    pc->effDie = effDie;
    pc->goRocket = RocketTemplate();
    pc->trContent = parts.rockets;
    pc->trRocket = parts.rocketMarker;
    parts.ship = pc;
    ship->SetActive(true);
    return parts;
}

engine::Button* BuildRocketButton(World& w, GameObject* uiParent, PlayerController& ship) {
    GameObject* o = w.CreateObject("BtnRocket", uiParent);
    o->AddComponent<engine::RectTransform>(kRocketButtonSize);
    o->AddComponent<engine::Image>("button_round");
    GameObject* icon = w.CreateObject("Icon", o);
    icon->AddComponent<engine::RectTransform>(Vec2{70, 70});
    auto* img = icon->AddComponent<engine::Image>("icon_rocket");
    img->preserveAspect = true;
    // The icon lies over the button's picture and would otherwise take the press meant for the
    // button.
    img->raycastTarget = false;
    auto* button = o->AddComponent<engine::Button>();
    // A handle rather than the reference itself, because the button may outlive the ship: once the
    // controller is gone, get() gives null and a click does nothing.
    engine::Handle<PlayerController> target(&ship);
    button->AddListener([button, target] {
        Click(button, [target] {
            if (PlayerController* s = target.get()) s->ClickRocket();
        });
    });
    ship.btnRocket = button;
    o->SetActive(false);
    return button;
}

}  // namespace game
