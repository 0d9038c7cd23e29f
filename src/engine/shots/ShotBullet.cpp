/*
 * Ties a bullet's enabling and disabling to its pool, if any.
 */
#include "engine/shots/ShotBullet.h"

#include "engine/shots/ShotPool.h"

namespace engine {

void ShotBullet::OnEnable() {
    if (pool_) pool_->Fly(this);
}

void ShotBullet::OnDisable() {
    if (pool_) pool_->Release(this);
}

}  // namespace engine
