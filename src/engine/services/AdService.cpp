/*
 * Looks up the world's advertising provider among its services.
 */
#include "engine/services/AdService.h"

#include "engine/core/World.h"

namespace engine {

AdService* AdService::Of(const World& w) {
    return w.GetService<AdService>();
}

}  // namespace engine
