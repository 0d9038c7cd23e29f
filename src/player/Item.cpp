/*
 * Runs the life of one pooled item, from being dropped to being caught, landing or leaving the
 * field. Awake finds the components and Init sets up a new life from typeItem, so both have to
 * come first. Update moves the kinds that have a speed, while food and coins are left to their
 * rigid body. Contacts lead to ReachFloor or Catch, and these end in Disable, which only
 * deactivates the object so that it can be used again.
 */
#include "player/Item.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/ItemSprites.h"
#include "player/PlayerController.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/Extensions.h"
#include "shell/FieldFeedback.h"
#include "shell/Messages.h"
#include "shell/PlaySession.h"
#include "shell/Session.h"
#include "shell/SoundManager.h"
#include "shell/WorldInstance.h"

namespace game {
namespace {

constexpr float kRadToDeg = 57.29578f;

void ShowSprite(engine::GameObject& obj, const std::string& sprite) {
    if (auto* r = obj.GetComponent<engine::SpriteRenderer>()) r->SetSprite(sprite);
}

// Points and mana of a caught item; the points pop up where it was caught.
void AddScore(engine::World& w, int32_t score, int32_t mana, const engine::Vec3& at) {
    // Without a session nothing happens at all, not even the popup.
    PlaySession* session = PlaySession::In(w);
    if (!session) return;
    if (score != 0) session->AddScore(score);
    if (FieldFeedback* fx = FieldFeedback::In(w)) fx->ScorePopup(at, score);
    if (mana != 0) session->AddMana(mana);
}

}  // namespace

const ItemSprites& Item::Pictures(const engine::World& w) {
    const ItemSprites* s = InstanceIn<const ItemSprites>(w);
    return s ? *s : ItemSprites::Default();
}

bool Item::IsThrown(TypeItem t) {
    return IsFoodOrCoin(t);
}

void Item::Awake() {
    sprite_ = gameObject().GetComponent<engine::SpriteRenderer>();
    collider_ = gameObject().GetComponent<engine::Collider2D>();
    // Remembers the mask the collider starts with, since SetResting takes a bit out of it and
    // needs the full value to put it back.
    if (collider_) flyingMask_ = collider_->collisionMask();
    RegisterListener(this, EventID::Disable, [this](const engine::Value&) { HideObject(&gameObject()); });
}

void Item::Init(const engine::Vec3& pos, TypeBullet type) {
    engine::GameObject& obj = gameObject();
    arrow = {0, -1, 0};
    typeBullet = type;
    // A reused item still has the speed of its last life. The kinds that fly by their own step get
    // a new one in the switch below; the rest stay at 0.
    speed = 0;

    obj.SetPosition(pos);
    // The last life may have ended on the floor with the item's own layer masked out; this puts
    // the full mask back.
    SetResting(false);
    rigid2D = obj.GetComponent<engine::Rigidbody2D>();
    if (rigid2D) {
        // Food and coins fall and land; the others only fly where their code moves them.
        rigid2D->SetKinematic(!IsThrown(typeItem));
        rigid2D->SetGravityScale(0);
        // A reused item must not keep the motion of its last life.
        rigid2D->SetVelocity({0, 0});
        rigid2D->SetAngularVelocity(0);
    }

    const ItemSprites& pictures = Pictures(world());
    if (typeItem == TypeItem::BonusBullet) {
        // Leaves before a speed is set, with the item already hidden.
        if (type == TypeBullet::None) {
            obj.SetActive(false);
            return;
        }
        if (obj.childCount() > 0)
            ShowSprite(*obj.GetChild(0), ItemSprites::At(pictures.spriteEffBullet, type));
        if (sprite_) sprite_->SetSprite(ItemSprites::At(pictures.spriteBullets, type));
    }

    engine::World& w = world();
    switch (typeItem) {
        case TypeItem::Egg:
            if (sprite_ && !pictures.spriteItems.empty()) sprite_->SetSprite(pictures.spriteItems[0]);
            speed = 7;
            break;
        case TypeItem::Shit:
            speed = 5;
            break;
        case TypeItem::BonusBullet:
            speed = 3;
            break;
        case TypeItem::BulletChicken9: {
            // Both directions are scaled to length 1, about (0.45, -0.89) for Bullet1 and its
            // mirror image for the rest, so speed stays in world units per second.
            arrow =
                (type == TypeBullet::Bullet1 ? engine::Vec3{1, -2, 0} : engine::Vec3{-1, -2, 0}).Normalized();
            // The angle is that of pos minus arrow, so it depends on where the bullet starts:
            // Bullet1 from (0, 4) gives atan2(4.89, -0.45), about 95 degrees, and a rotation of
            // about 5. Update turns arrow by this same rotation.
            obj.SetRotation(std::atan2(pos.y - arrow.y, pos.x - arrow.x) * kRadToDeg - 90);
            speed = 4;
            break;
        }
        case TypeItem::Drumstick:
        case TypeItem::Gold:
        case TypeItem::Silver:
        case TypeItem::Roast1:
        case TypeItem::Roast2:
            // Gravity was set to 0 above for all kinds and is switched on only here. Since speed
            // stays 0, Update does not move these items.
            if (rigid2D) {
                rigid2D->SetGravityScale(w.RandomFloat(0.5f, 1.f));
                const auto i = static_cast<float>(w.RandomInt(-1, 1));
                const auto j = static_cast<float>(w.RandomInt(0, 1));
                rigid2D->SetVelocity({3 * i, 3 * j});
                rigid2D->AddTorque(static_cast<float>(w.RandomInt(-20, 19)));
            }
            obj.SetLocalRotation(static_cast<float>(w.RandomInt(-180, 179)));
            break;
        case TypeItem::BulletSpace:
        case TypeItem::Burger:
            break;
    }
}

void Item::Update() {
    // A speed of 0 covers food, coins and hamburgers. Space bullets are named separately, so they
    // are left alone even if something gives them a speed.
    if (speed == 0 || typeItem == TypeItem::BulletSpace) return;
    engine::GameObject& obj = gameObject();
    // The step is in the item's own frame: turn `arrow` by the item's rotation.
    const float a = obj.rotation() / kRadToDeg;
    const float c = std::cos(a), s = std::sin(a);
    // At a rotation of 90 degrees the arrow (0, -1) becomes (1, 0), so the item flies to the
    // right. Turning keeps the length.
    const engine::Vec3 dir{arrow.x * c - arrow.y * s, arrow.x * s + arrow.y * c, 0};
    obj.Translate(dir * (world().deltaTime() * speed));
    // Past the walls or above or below the field and flying away, a shot never comes back (a
    // chicken-9 bullet shot sideways misses the floor): it goes back to the pool.
    const engine::Vec3 p = obj.position();
    // The product is positive only when position and direction point to the same side: at x = -6
    // an item flying left is gone, while one flying right may still come in.
    if ((std::fabs(p.x) > kGoneX && p.x * dir.x > 0) || (p.y > kGoneY && dir.y > 0) ||
        (p.y < -kGoneY && dir.y < 0))
        Disable();
}

bool Item::checkTypes(std::span<const TypeItem> types) const {
    return std::find(types.begin(), types.end(), typeItem) != types.end();
}

void Item::Disable() {
    gameObject().SetActive(false);
}

engine::Routine Item::DisableAtRest() {
    // Lives in the coroutine's frame, so the reference held by the lambda stays valid from one
    // frame to the next.
    float slow = 0;  // seconds below the settle speed
    co_await engine::WaitUntil([this, &slow] {
        // An item without a body has nothing to wait for and counts as still.
        if (!rigid2D || rigid2D->IsSleeping()) return true;
        const engine::Vec2 v = rigid2D->velocity();
        const float speed = std::sqrt(v.x * v.x + v.y * v.y);
        if (speed < kRestSpeed) return true;
        // One faster frame sets the time back to 0, so the slow spell has to be unbroken: about 15
        // frames in a row at 60 per second.
        slow = speed < kSettleSpeed ? slow + world().deltaTime() : 0;
        return slow >= kSettleSeconds;
    });
    Disable();
}

void Item::ReachFloor() {
    if (!IsThrown(typeItem)) {
        Disable();
        return;
    }
    // Food and coins land, bounce and roll, and go once they lie still.
    if (!gameObject().activeInHierarchy() || IsRunning(resting_)) return;
    SetResting(true);
    resting_ = StartRoutine(DisableAtRest());
}

void Item::SetResting(bool resting) {
    if (!collider_ || !IsThrown(typeItem)) return;
    // Clears only the bit of the item's own layer: on layer 3, 0xFFFF becomes 0xFFF7. Contacts
    // with other layers, such as a floor on a layer of its own, are unaffected.
    const uint16_t mask =
        resting ? static_cast<uint16_t>(flyingMask_ & ~(1u << collider_->layer())) : flyingMask_;
    if (collider_->collisionMask() != mask) collider_->SetCollisionMask(mask);
}

void Item::OnTriggerEnter(engine::Collider2D& other) {
    // Two contacts of one step: the first one may already have taken the item.
    if (!gameObject().activeInHierarchy()) return;
    engine::GameObject& by = other.gameObject();
    if (by.CompareTag("Floor")) {
        ReachFloor();
    } else if (by.CompareTag("Player") || by.CompareTag("Safe")) {
        Catch(by, true);
    }
}

void Item::OnCollisionEnter(engine::Collider2D& other) {
    if (!gameObject().activeInHierarchy()) return;
    engine::GameObject& by = other.gameObject();
    // Null unless the other object is an item. Its resting_ routine is started only by ReachFloor,
    // so a running one means that it has landed.
    const Item* under = by.GetComponent<Item>();
    // Landing on food that lies on the floor is landing too: a heap goes as it settles.
    if (by.CompareTag("Floor") || (under && IsThrown(typeItem) && under->IsRunning(under->resting_))) {
        ReachFloor();
    } else if (by.CompareTag("Player")) {
        Catch(by, false);
    }
}

void Item::Catch(engine::GameObject& by, bool trigger) {
    // An exploding or parked ship catches nothing; the item goes on.
    if (Session::Of(world()).isDie) return;
    switch (typeItem) {
        case TypeItem::Egg:
        case TypeItem::Shit:
        case TypeItem::BulletSpace:
            // Set before the message goes out, so that whoever handles ShipHit can already read
            // the cause.
            Session::Of(world()).hitBy = typeItem == TypeItem::Egg    ? "egg"
                                         : typeItem == TypeItem::Shit ? "dropping"
                                                                      : "space chicken bullet";
            by.SendMessage<msg::ShipHit>();
            break;
        case TypeItem::BulletChicken9:
            // A solid contact skips the hit but still reaches Disable below, so the bullet is used
            // up.
            if (!trigger) break;
            Session::Of(world()).hitBy = "chicken bullet";
            by.SendMessage<msg::ShipHit>();
            break;
        case TypeItem::Drumstick:
            AddScore(world(), 3, 1, gameObject().position());
            SoundManager::Instance(world()).PlaySoundEffect(SoundManager::Effect::Food);
            break;
        case TypeItem::BonusBullet:
            SoundManager::Instance(world()).PlaySoundPlayer(1);
            PostEvent(this, EventID::Bullet, typeBullet);
            break;
        case TypeItem::Gold:
            // Touching by trigger pays 2 points and a solid contact 15; silver works the same way
            // with 1 and 10.
            AddScore(world(), trigger ? 2 : 15, 0, gameObject().position());
            SoundManager::Instance(world()).PlaySoundEffect(SoundManager::Effect::Coin);
            break;
        case TypeItem::Silver:
            AddScore(world(), trigger ? 1 : 10, 0, gameObject().position());
            SoundManager::Instance(world()).PlaySoundEffect(SoundManager::Effect::Coin);
            break;
        case TypeItem::Roast1:
        case TypeItem::Roast2:
            AddScore(world(), 5, 5, gameObject().position());
            SoundManager::Instance(world()).PlaySoundEffect(SoundManager::Effect::Food);
            break;
        case TypeItem::Burger:
            if (trigger) {
                AddScore(world(), 0, 7, gameObject().position());
                SoundManager::Instance(world()).PlaySoundEffect(SoundManager::Effect::Food);
            }
            break;
    }
    // Each case breaks to this line, so the item goes even when it gave nothing, such as a
    // hamburger met by a solid contact.
    Disable();
}

}  // namespace game
