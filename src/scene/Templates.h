#pragma once
// The templates (prefabs) the scene instantiates: enemies, items, bosses,
// bullets and panels. Filled in as those parts of the game arrive.

namespace game {}  // namespace game
