#pragma once
// The named waypoint paths of the running game: the world's WaypointPaths
// service, or, when the world has none, the paths of the asset folder
// (assets/paths), loaded once and kept as the service.

namespace engine {
class World;
class WaypointPaths;
}  // namespace engine

namespace game {

const engine::WaypointPaths& GamePaths(engine::World& w);

}  // namespace game
