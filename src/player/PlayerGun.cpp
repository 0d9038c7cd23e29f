/*
 * Turns each tick of the ship's fire timer into one volley. AddBullet picks the size, FillBatch
 * gathers that many bullets from the pool or makes new ones, and IntanceBullet hands them to the
 * weapon's pattern, where Init sends them off. The batch is a shared buffer that the next volley
 * overwrites, so its span must not be kept. Bullets taken but not fired go back through
 * ReturnUnfired.
 */
#include "player/PlayerGun.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/World.h"
#include "player/PlayerBullet.h"
#include "player/PlayerController.h"
#include "shell/PlaySession.h"
#include "shell/Session.h"
#include "shell/SoundManager.h"

namespace game {

void PlayerGun::Awake() {
    SetInstanceIn(world(), this);
    // Room for the largest volley up front, so filling the batch while firing needs no
    // reallocation.
    batch_.reserve(kMaxVolley);
}

void PlayerGun::OnDestroy() {
    ClearInstanceIn(world(), this);
}

void PlayerGun::AddBullet() {
    if (Session::Of(world()).state != StateGame::PLAY) return;
    const PlaySession* session = PlaySession::In(world());
    const TypeBullet kind = session ? session->typeBullet : TypeBullet::Bullet1;
    SoundManager::Instance(world()).PlaySoundBulletPlayer(static_cast<int32_t>(kind));
    const PlayerController* ship = PlayerController::In(world());
    // Level 5 gives 5 bullets and 20 gives 12. Zero or less gives none; without the test further
    // down, a negative level would turn into a huge size and fire a full volley.
    const int32_t level = session ? session->bullet : 1;
    // Every level from 12 on fires the same volley of 12, so the batch stops there: a batch the
    // size of the level would make the pool grow with the level for the length of a run.
    const size_t n = ship && ship->isMaxBullet
                         ? kMaxVolley
                         : std::min(static_cast<size_t>(level > 0 ? level : 0), kMaxVolley);
    ++volleys;
    IntanceBullet(FillBatch(n));
}

std::span<PlayerBullet* const> PlayerGun::FillBatch(size_t n) {
    // Clears the last volley's pointers. A slot that can't be filled stays null, and later steps
    // skip it.
    batch_.assign(n, nullptr);
    engine::GameObject& pool = gameObject();
    if (prbBullet.empty()) {
        if (n > 0)
            engine::LogWarn("bullet manager '{}': no bullet template, {} bullets missing", pool.name(), n);
        return batch_;
    }
    engine::ObjectPool& idle = engine::ObjectPool::For(pool, prbBullet[0]);
    size_t need = n;
    while (need > 0) {
        engine::GameObject* first = idle.PopIdle();
        if (!first) break;
        first->SetLocalRotation(0);
        // Idle bullets fill the batch from the back and new ones fill what remains at the front.
        // For five bullets with three idle, slots 4, 3 and 2 come from the pool, need stops at 2,
        // and slots 0 and 1 are created.
        batch_[--need] = first->GetComponent<PlayerBullet>();
    }
    engine::World& w = world();
    for (size_t slot = 0; slot < need; ++slot) {
        engine::GameObject* obj = w.Instantiate(prbBullet[0], &pool);
        if (!obj) continue;
        obj->SetLocalScale(1.f);
        idle.Adopt(*obj, false);  // held like a popped one until it flies or goes back
        batch_[slot] = obj->GetComponent<PlayerBullet>();
    }
    return batch_;
}

void PlayerGun::IntanceBullet(std::span<PlayerBullet* const> batch) {
    const PlaySession* session = PlaySession::In(world());
    if (Session::Of(world()).state == StateGame::PLAY) {
        switch (session ? session->typeBullet : TypeBullet::Bullet1) {
            case TypeBullet::Bullet1:
                Fire0(batch);
                return;
            case TypeBullet::Bullet2:
                Fire1(batch);
                return;
            case TypeBullet::Bullet3:
                Fire2(batch);
                return;
            default:
                break;
        }
    }
    // Reached outside PLAY or for a kind without a pattern; the bullets were already taken from
    // the pool and would otherwise stay out of it unused.
    ReturnUnfired(batch);
}

void PlayerGun::Fire0(std::span<PlayerBullet* const> batch) {
    Fire(*PatternFor(TypeBullet::Bullet1), batch);
}

void PlayerGun::Fire1(std::span<PlayerBullet* const> batch) {
    Fire(*PatternFor(TypeBullet::Bullet2), batch);
}

void PlayerGun::Fire2(std::span<PlayerBullet* const> batch) {
    Fire(*PatternFor(TypeBullet::Bullet3), batch);
}

void PlayerGun::Fire(const PatternTable& table, std::span<PlayerBullet* const> batch) {
    const PatternRow* row = RowFor(table, batch.size());
    if (!row) return;
    // A row may fire fewer bullets than the batch holds: with 3 of 5, slots 3 and 4 go back below.
    // A row asking for more than the batch is cut to its size.
    const size_t fired = row->fired < batch.size() ? row->fired : batch.size();
    for (size_t i = 0; i < fired; ++i) {
        const BulletShot& s = row->shots[i];
        // Shot i belongs to slot i, so a null slot leaves a gap in the pattern without shifting
        // the others.
        if (PlayerBullet* b = batch[i]) b->Init(s.damage, s.speed, {s.x, s.y, 0}, s.angle);
    }
    ReturnUnfired(batch.subspan(fired));
}

// Init activates a bullet, so an inactive one here has not been fired. Active ones are in flight
// and must not be offered as idle.
void PlayerGun::ReturnUnfired(std::span<PlayerBullet* const> batch) {
    if (prbBullet.empty()) return;
    engine::ObjectPool& idle = engine::ObjectPool::For(gameObject(), prbBullet[0]);
    for (PlayerBullet* b : batch)
        if (b && !b->gameObject().activeSelf()) idle.GiveBack(b->gameObject());
}

}  // namespace game
