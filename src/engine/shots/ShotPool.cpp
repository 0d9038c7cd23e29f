/*
 * Hands out bullet objects, moves those in play and keeps the rest for reuse. Take pops an idle
 * bullet, preferably one already wearing the look, or has Make build one, and activates it. Fly
 * and Release, open to ShotBullet as a friend, put a bullet on the moving list and back on an idle
 * list. Update moves the listed bullets and drops those no longer active. Bullets are not removed
 * from bullets_, so the indices in flying_ stay valid.
 */
#include "engine/shots/ShotPool.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/shots/ShotBullet.h"

namespace engine {
namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr size_t kNameRoom = 40;

}  // namespace

// Bullets are objects of their own, so one that outlives the pool must not keep a pointer to it.
ShotPool::~ShotPool() {
    for (ShotBullet* b : bullets_) b->pool_ = nullptr;
}

void ShotPool::Release(ShotBullet* b) {
    // Without this test a second release would list the bullet twice, and two shots could be given
    // the same object.
    if (b->idle_) return;
    b->idle_ = true;
    ListFor(b->look_).bullets.push_back(b);
}

// Looks are told apart by address, not by content, so two equal looks stored in different places
// get separate lists. Adding a list can move the others, so a returned reference holds only until
// the next new look.
ShotPool::IdleList& ShotPool::ListFor(const void* look) {
    for (IdleList& l : idle_)
        if (l.look == look) return l;
    idle_.push_back({look, {}});
    idle_.back().bullets.reserve(bullets_.capacity());
    return idle_.back();
}

ShotBullet* ShotPool::Pop(IdleList& list) {
    while (!list.bullets.empty()) {
        ShotBullet* c = list.bullets.back();
        list.bullets.pop_back();
        // Cleared for a skipped bullet too, so that it can be listed again when it is released
        // later.
        c->idle_ = false;
        // Listed when the whole pool was hidden: still in use once the pool shows again.
        if (!c->gameObject().activeSelf()) return c;
    }
    return nullptr;
}

// Returns the bullet still inactive: Take switches it on, Reserve files it as idle.
ShotBullet* ShotPool::Make(const ShotBulletLook& look, const Vec3& pos, float heading) {
    GameObject* obj = world().CreateObject("ShotBullet", &gameObject());
    obj->SetActive(false);
    obj->SetPosition(pos);
    // Rotation 0 corresponds to heading 90, which is up; a heading of 0, to the right, gives -90.
    obj->SetLocalRotation(heading - 90);
    // Room for any sprite name first, so that a later change of look allocates nothing.
    auto* r = obj->AddComponent<SpriteRenderer>(std::string(kNameRoom, ' '), look.size, look.size);
    r->SetSprite(look.sprite);
    r->sortingOrder = sortingOrder;
    auto* c = obj->AddComponent<Collider2D>();
    c->SetCircle(look.radius);
    c->SetTrigger(true);
    c->SetLayer(layer);
    c->SetCollisionMask(collisionMask);
    auto* b = obj->AddComponent<ShotBullet>();
    b->pool_ = this;
    b->look_ = &look;
    // Must be read before the push_back below, while the size still equals the bullet's coming
    // place.
    b->index_ = static_cast<uint32_t>(bullets_.size());
    if (decorate) decorate(*obj);
    bullets_.push_back(b);
    // The flying_ flag lets each bullet be listed once, so this room is enough for Fly to append
    // without allocating.
    if (flying_.capacity() < bullets_.size()) flying_.reserve(bullets_.capacity());
    // Every bullet can wait in any list without a list growing in play.
    for (IdleList& l : idle_)
        if (l.bullets.capacity() < bullets_.size()) l.bullets.reserve(bullets_.capacity());
    return b;
}

// The count covers the whole pool, not one look: after Reserve(100, a), a call of Reserve(100, b)
// makes nothing.
void ShotPool::Reserve(size_t count, const ShotBulletLook& look) {
    IdleList& list = ListFor(&look);
    while (bullets_.size() < count) {
        ShotBullet* b = Make(look, {}, -90);
        b->idle_ = true;
        list.bullets.push_back(b);
    }
}

ShotBullet* ShotPool::Take(const ShotBulletLook& look, const Vec3& pos, float heading) {
    ShotBullet* b = Pop(ListFor(&look));
    // Before making a new object, takes an idle bullet of any other look and dresses it anew.
    for (size_t i = 0; !b && i < idle_.size(); ++i) b = Pop(idle_[i]);
    GameObject* obj = nullptr;
    if (b) {
        obj = &b->gameObject();
        auto* r = obj->GetComponent<SpriteRenderer>();
        r->SetSprite(look.sprite);
        r->SetSize(look.size, look.size);
        auto* c = obj->GetComponent<Collider2D>();
        if (c->radius() != look.radius) c->SetCircle(look.radius);
        obj->SetPosition(pos);
        obj->SetLocalRotation(heading - 90);
        // Activated after it is placed and dressed, so it does not show up where its last flight
        // ended.
        obj->SetActive(true);
    } else {
        b = Make(look, pos, heading);
        b->gameObject().SetActive(true);
    }
    // Release files the bullet by this pointer, so the look must stay at its address while the
    // pool uses it. Speed, accel, turn and firedBy are not written here; the caller sets them.
    b->look_ = &look;
    b->heading = heading;
    b->bornFrame = world().frameCount();
    b->age = 0;
    return b;
}

void ShotPool::Recall(uint32_t firedBy) {
    for (ShotBullet* b : bullets_) {
        GameObject& o = b->gameObject();
        // activeSelf also catches bullets whose pool is hidden, which would otherwise reappear
        // with it.
        if (o.activeSelf() && (firedBy == 0 || b->firedBy == firedBy)) o.SetActive(false);
    }
}

std::size_t ShotPool::ActiveCount() const {
    std::size_t n = 0;
    // Counts what is really in play: with the pool hidden the result is 0, even if bullets are
    // active themselves.
    for (const ShotBullet* b : bullets_) n += b->gameObject().activeInHierarchy() ? 1 : 0;
    return n;
}

void ShotPool::Fly(ShotBullet* b) {
    if (b->flying_) return;
    b->flying_ = true;
    // Only notes that the order broke; Update then sorts once, however many bullets joined. Adding
    // 7 to {2, 5} keeps the order, adding 3 breaks it.
    if (!flying_.empty() && flying_.back() > b->index_) flyingSorted_ = false;
    flying_.push_back(b->index_);
}

void ShotPool::Update() {
    World& w = world();
    const float dt = w.deltaTime();
    // With game time stopped nothing moves or ages, and the list stays as it is.
    if (dt <= 0) return;
    if (!flyingSorted_) {
        std::sort(flying_.begin(), flying_.end());
        flyingSorted_ = true;
    }
    const uint64_t frame = w.frameCount();
    // Compacts the list in place. kept does not run ahead of k, so no unread entry is overwritten:
    // if 5 has left {2, 5, 7}, the 7 moves to the second place and the list is cut to two.
    size_t kept = 0;
    // By place: a bullet put in play meanwhile joins the end and is kept.
    for (size_t k = 0; k < flying_.size(); ++k) {
        const uint32_t at = flying_[k];
        ShotBullet* b = bullets_[at];
        GameObject& o = b->gameObject();
        // A bullet taken in this frame stays listed but does not move yet, so it spends its first
        // frame at its starting point.
        if (o.activeSelf() && b->bornFrame != frame) {
            b->age += dt;
            if (maxLifetime > 0 && b->age > maxLifetime) {
                o.SetActive(false);
            } else {
                // Speed and heading are updated before the position, which uses the new values.
                // Without accel the speed is not clamped here.
                if (b->accel != 0) b->speed = std::clamp(b->speed + b->accel * dt, b->minSpeed, b->maxSpeed);
                if (b->turn != 0) {
                    b->heading += b->turn * dt;
                    o.SetLocalRotation(b->heading - 90);
                }
                const float a = b->heading * kDegToRad;
                const Vec3 p = o.localPosition();
                // Heading 90 at speed 2 with dt 0.5 moves the bullet up by 1. This is the position
                // within the pool's object, hence the need for the pool to sit unturned at the
                // origin.
                o.SetLocalPosition(
                    {p.x + std::cos(a) * b->speed * dt, p.y + std::sin(a) * b->speed * dt, p.z});
            }
        }
        // Those that left are dropped.
        b->flying_ = o.activeSelf();
        if (b->flying_) flying_[kept++] = at;
    }
    flying_.resize(kept);
}

}  // namespace engine
