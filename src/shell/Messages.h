#pragma once
// The messages the level, the ship and the director send to enemies and to the ship
// (engine/core/Message.h). A sender writes `enemy->SendMessage<msg::OnHit>(damage)`; a
// component handles one with `OnMessage<msg::OnHit>(&Chicken::OnHit)` in its Awake. An object
// without the handler ignores the message.
//
// "OnHit" and "Init" reach different receivers with different arguments: each of those is a
// type of its own under the same name (the type is the message), so that every one is checked.

#include <string_view>

#include "shell/GameTypes.h"

namespace game {

struct GridEntry;
struct InfoEnemy;

namespace msg {

// A player bullet, the rocket's blast or the ship's body hits an enemy: sent to the enemy's
// object (the parent of its "Enemy" collider). The damage, in hit points.
struct OnHit {
    static constexpr std::string_view name = "OnHit";
    using Arg = float;
};

// A boss bullet or a falling hazard (egg, dropping, saucer or Chicken9 shot) touches the ship or
// its shield: sent to that object. No damage: a hit costs the ship a life unless it is shielded
// or already dying (PlayerController::OnHit); the shield has no handler.
struct ShipHit {
    static constexpr std::string_view name = "OnHit";
    using Arg = void;
};

// The level loader sends a grid-wave chicken its entry path, its cell and the wave's flight time.
struct ChickenInit {
    static constexpr std::string_view name = "Init";
    using Arg = GridEntry;
};

// The level loader sends a meteor its cell, once the meteor stands where it starts.
struct MeteorInit {
    static constexpr std::string_view name = "Init";
    using Arg = InfoEnemy;
};

// The level loader sends a boss it has just made, before the boss flies in.
struct BossInit {
    static constexpr std::string_view name = "Init";
    using Arg = void;
};

// The boss has flown in to its place (the loader's entry tween is over).
struct MoveDone {
    static constexpr std::string_view name = "MoveDone";
    using Arg = void;
};

// The weapon bonus an enemy drops when it dies (None: no bonus). Sent by the level loader to
// every chicken, meteor and saucer it places, and by a shot-down saucer to its pilot.
struct SetBonus {
    static constexpr std::string_view name = "SetBonus";
    using Arg = TypeBullet;
};

// The chicken director picks an active chicken to drop its egg or shot.
struct Attack {
    static constexpr std::string_view name = "Attack";
    using Arg = void;
};

// The chicken director picks a chicken to dive at the ship and back.
struct MoveAttack {
    static constexpr std::string_view name = "MoveAttack";
    using Arg = void;
};

}  // namespace msg
}  // namespace game
