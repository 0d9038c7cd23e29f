/*
 * Looks up the screen cover registered as a world service.
 */
#include "engine/ui/ScreenCover.h"

#include "engine/core/World.h"

namespace engine {

const ScreenCover* ScreenCover::Of(const World& w) {
    return w.GetService<ScreenCover>();
}

}  // namespace engine
