/*
 * Finds the advertising provider by asking the world for its service.
 */
#include "platform/AdService.h"

#include "platform/World.h"

namespace engine {

AdService* AdService::Of(const World& w) {
    return w.GetService<AdService>();
}

}  // namespace engine
