/*
 * Returns a disabled bullet to its pool, unless the pool is gone.
 */
#include "platform/ShotBullet.h"

#include "platform/ShotPool.h"

namespace engine {

void ShotBullet::OnDisable() {
    if (pool_) pool_->Release(this);
}

}  // namespace engine
