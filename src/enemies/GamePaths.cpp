/*
 * Asks the world for the paths first and goes to disk only when the service is missing, so later
 * calls get the object stored by the first.
 */
#include "enemies/GamePaths.h"

#include <memory>

#include "engine/core/FileSystemPaths.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/paths/WaypointPaths.h"

namespace game {

const engine::WaypointPaths& GamePaths(engine::World& w) {
    if (const auto* p = w.GetService<engine::WaypointPaths>()) return *p;
    auto paths = std::make_shared<engine::WaypointPaths>();
    const auto dir = engine::AssetDir() / "paths";
    if (paths->LoadDirectory(dir) == 0) engine::LogWarn("no waypoint paths found in {}", dir.string());
    // Taken before the move below empties the pointer; the service then keeps the object alive.
    const engine::WaypointPaths& ref = *paths;
    w.SetService<engine::WaypointPaths>(std::move(paths));
    return ref;
}

}  // namespace game
