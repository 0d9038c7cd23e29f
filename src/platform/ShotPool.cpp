/*
 * Fires bullets by reusing disabled ones before creating new objects, then moves the active ones
 * once per frame. Take pops from the idle list or builds a bullet as a child of the pool's object;
 * disabling a bullet sends it back through Release. bullets_ keeps every bullet made here, idle or
 * not, and Recall, ActiveCount and Update walk that list.
 */
#include "platform/ShotPool.h"

#include <algorithm>
#include <cmath>

#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/ShotBullet.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace engine {
namespace {

constexpr float kDegToRad = 0.017453292f;

}  // namespace

// Bullets can be disabled after the pool dies, so their back pointers are cleared first.
ShotPool::~ShotPool() {
    for (ShotBullet* b : bullets_) b->pool_ = nullptr;
}

void ShotPool::Release(ShotBullet* b) {
    // The flag keeps a bullet from being listed twice, which would let two Take calls hand out the
    // same one.
    if (b->idle_) return;
    b->idle_ = true;
    idle_.push_back(b);
}

ShotBullet* ShotPool::Take(const ShotBulletLook& look, const Vec3& pos, float heading) {
    ShotBullet* b = nullptr;
    while (!idle_.empty() && !b) {
        ShotBullet* c = idle_.back();
        idle_.pop_back();
        c->idle_ = false;
        // Listed when the whole pool was hidden: still in use once the pool shows again.
        if (!c->gameObject().activeSelf()) b = c;
    }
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
        obj->SetActive(true);
    } else {
        World& w = world();
        obj = w.CreateObject("ShotBullet", &gameObject());
        // Stays inactive until its components, pool link and decoration are in place.
        obj->SetActive(false);
        obj->SetPosition(pos);
        obj->SetLocalRotation(heading - 90);
        auto* r = obj->AddComponent<SpriteRenderer>(look.sprite, look.size, look.size);
        r->sortingOrder = sortingOrder;
        auto* c = obj->AddComponent<Collider2D>();
        c->SetCircle(look.radius);
        c->SetTrigger(true);
        c->SetLayer(layer);
        c->SetCollisionMask(collisionMask);
        b = obj->AddComponent<ShotBullet>();
        b->pool_ = this;
        if (decorate) decorate(*obj);
        bullets_.push_back(b);
        // Each bullet is listed at most once, so this capacity lets Release append without
        // allocating.
        if (idle_.capacity() < bullets_.size()) idle_.reserve(bullets_.capacity());
        obj->SetActive(true);
    }
    b->heading = heading;
    b->bornFrame = world().frameCount();
    return b;
}

// A firedBy of 0 recalls all active bullets. Disabling one only appends to idle_, so the loop over
// bullets_ stays valid.
void ShotPool::Recall(uint32_t firedBy) {
    for (ShotBullet* b : bullets_) {
        GameObject& o = b->gameObject();
        if (o.activeSelf() && (firedBy == 0 || b->firedBy == firedBy)) o.SetActive(false);
    }
}

std::size_t ShotPool::ActiveCount() const {
    std::size_t n = 0;
    for (const ShotBullet* b : bullets_) n += b->gameObject().activeInHierarchy() ? 1 : 0;
    return n;
}

void ShotPool::Update() {
    World& w = world();
    const float dt = w.deltaTime();
    if (dt <= 0) return;
    const uint64_t frame = w.frameCount();
    for (ShotBullet* b : bullets_) {
        GameObject& o = b->gameObject();
        // A bullet taken this frame holds its starting position until the next one.
        if (!o.activeSelf() || b->bornFrame == frame) continue;
        // Speed limits apply only while accelerating: speed 5, accel 10 and dt 0.1 give 6, or 5.5
        // if that is maxSpeed.
        if (b->accel != 0) b->speed = std::clamp(b->speed + b->accel * dt, b->minSpeed, b->maxSpeed);
        if (b->turn != 0) {
            b->heading += b->turn * dt;
            // Heading 90 moves along +y and gives rotation 0, so unrotated art points up.
            o.SetLocalRotation(b->heading - 90);
        }
        const float a = b->heading * kDegToRad;
        const Vec3 p = o.localPosition();
        o.SetLocalPosition({p.x + std::cos(a) * b->speed * dt, p.y + std::sin(a) * b->speed * dt, p.z});
    }
}

}  // namespace engine
