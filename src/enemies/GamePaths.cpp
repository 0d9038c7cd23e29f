/*
 * Looks the paths up in the world first and loads them from disk only when that fails, registering
 * the result for later calls.
 */
#include "enemies/GamePaths.h"

#include <memory>

#include "platform/FileSystemPaths.h"
#include "platform/Log.h"
#include "platform/WaypointPaths.h"
#include "platform/World.h"

namespace game {

const engine::WaypointPaths& GamePaths(engine::World& w) {
    if (const auto* p = w.GetService<engine::WaypointPaths>()) return *p;
    auto paths = std::make_shared<engine::WaypointPaths>();
    const auto dir = engine::AssetDir() / "paths";
    // An empty set is registered all the same, so the warning is not repeated on later calls.
    if (paths->LoadDirectory(dir) == 0) engine::LogWarn("no waypoint paths found in {}", dir.string());
    // Bound before the move below, which leaves `paths` null.
    const engine::WaypointPaths& ref = *paths;
    w.SetService<engine::WaypointPaths>(std::move(paths));
    return ref;
}

}  // namespace game
