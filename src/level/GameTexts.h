#pragma once
// The text resources of the running game: the world's TextResources service,
// or one reading the asset folder when the world has none.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/TextResources.h"

namespace engine {
class World;
}

namespace game {

const engine::TextResources& GameTexts(engine::World& w);

// The text resource of level `id`'s map file: "Maps/Map" + id.
std::string MapResource(int32_t id);

// Whether the text resource `path` exists (no log line when it does not).
bool HasGameText(engine::World& w, std::string_view path);

}  // namespace game
