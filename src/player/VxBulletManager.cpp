/*
 * Turns a request for fire into a volley of VxBullet objects, with the pool kept purely in the
 * child order of its own object: idle bullets in front, handed-out ones behind. AddBullet sizes
 * the batch, FillBatch reuses or builds bullets, and the pattern of the weapon kind launches them.
 * FillBatch stops at the first active child, so an idle bullet behind one stays unused until it
 * reaches the front. The returned span views batch_, which the next fill overwrites.
 */
#include "player/VxBulletManager.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "player/PlayerController.h"
#include "player/VxBullet.h"
#include "session/GamePlayManager.h"
#include "shell/SoundManager.h"

namespace game {

void VxBulletManager::Awake() {
    Instance = this;
    batch_.reserve(kMaxVolley);
}

void VxBulletManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void VxBulletManager::AddBullet() {
    if (GamePlayManager::state != StateGame::PLAY) return;
    const GamePlayManager* session = GamePlayManager::Instance;
    const TypeBullet kind = session ? session->typeBullet : TypeBullet::Bullet1;
    SoundManager::Instance().PlaySoundBulletPlayer(static_cast<int32_t>(kind));
    const PlayerController* ship = PlayerController::Instance;
    const int32_t level = session ? session->bullet : 1;
    const size_t n = ship && ship->isMaxBullet ? kMaxVolley : static_cast<size_t>(level > 0 ? level : 0);
    ++volleys;
    IntanceBullet(FillBatch(n));
}

std::span<VxBullet* const> VxBulletManager::FillBatch(size_t n) {
    batch_.assign(n, nullptr);
    engine::GameObject& pool = gameObject();
    size_t need = n;
    // tries caps the walk at the number of children present at the start. A reused bullet moves to
    // the back but stays inactive, so with 2 idle children and n = 5 an uncapped walk would meet
    // them again and put one bullet into several slots. Here it ends after slots 4 and 3, leaving
    // 0 to 2 to build.
    for (size_t tries = pool.childCount(); tries > 0 && need > 0; --tries) {
        engine::GameObject* first = pool.GetChild(0);
        if (first->activeSelf()) break;
        first->SetAsLastSibling();
        first->SetLocalRotation(0);
        batch_[--need] = first->GetComponent<VxBullet>();
    }
    // Bullets already reused stay in the batch even without a template; only the slots in front of
    // them remain null.
    if (need > 0 && prbBullet.empty()) {
        engine::LogWarn("bullet manager '{}': no bullet template, {} bullets missing", pool.name(), need);
        return batch_;
    }
    engine::World& w = world();
    for (size_t slot = 0; slot < need; ++slot) {
        engine::GameObject* obj = w.Instantiate(prbBullet[0], &pool);
        if (!obj) continue;
        obj->SetLocalScale(1.f);
        obj->SetAsLastSibling();
        batch_[slot] = obj->GetComponent<VxBullet>();
    }
    return batch_;
}

void VxBulletManager::IntanceBullet(std::span<VxBullet* const> batch) {
    const GamePlayManager* session = GamePlayManager::Instance;
    if (GamePlayManager::state == StateGame::PLAY) {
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
    ReturnUnfired(batch);
}

void VxBulletManager::Fire0(std::span<VxBullet* const> batch) {
    Fire(*PatternFor(TypeBullet::Bullet1), batch);
}

void VxBulletManager::Fire1(std::span<VxBullet* const> batch) {
    Fire(*PatternFor(TypeBullet::Bullet2), batch);
}

void VxBulletManager::Fire2(std::span<VxBullet* const> batch) {
    Fire(*PatternFor(TypeBullet::Bullet3), batch);
}

void VxBulletManager::Fire(const PatternTable& table, std::span<VxBullet* const> batch) {
    const PatternRow* row = RowFor(table, batch.size());
    if (!row) return;
    const size_t fired = row->fired < batch.size() ? row->fired : batch.size();
    for (size_t i = 0; i < fired; ++i) {
        const BulletShot& s = row->shots[i];
        if (VxBullet* b = batch[i]) b->Init(s.damage, s.speed, {s.x, s.y, 0}, s.angle);
    }
    ReturnUnfired(batch.subspan(fired));
}

void VxBulletManager::ReturnUnfired(std::span<VxBullet* const> batch) {
    // Bullets that Init has activated are skipped. Each idle one goes to the very front in turn,
    // so slots 3 and 4 end up in the order 4, 3.
    for (VxBullet* b : batch)
        if (b && !b->gameObject().activeSelf()) b->gameObject().SetAsFirstSibling();
}

}  // namespace game
