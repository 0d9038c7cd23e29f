#pragma once
// The online scores' states ("QUEUED", "VERIFIED", "REFUSED: <reason>"...), as the sender and
// the boards keep them, in the player's language. A reason after "REFUSED: " comes from the
// server and stays as it is; a state this does not know shows as it is.

#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace game {

std::string OnlineWords(engine::World& w, std::string_view status);

}  // namespace game
