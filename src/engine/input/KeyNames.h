#pragma once
// Names of keys as a player writes them in the settings file ("Left", "A", "Space", "F1").

#include <optional>
#include <string_view>

#include "engine/input/Key.h"

namespace engine {

std::string_view KeyName(Key k);
// The key of that name, case not minded; nothing for a name no key has.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
