#pragma once
// The player's part of the play field: the ship (body, shield, muzzle, engine
// flame, explosion), the bullet manager with its bullet template, the rocket
// and its effects, the templates of every falling item, and the field's
// bounds: the floor strip "Floor" that food and coins land and roll on, the
// side walls they bounce off, and a "BulletManager" strip above the field
// that takes back player bullets.
//
// Physics layers keep contacts to the pairs the rules need: bullets meet
// enemies (layer 0) and the bullet stop only; items meet the ship, the
// bounds and each other.

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "shell/GameTypes.h"

namespace engine {
class Button;
}

namespace game {

class PlayerController;
class PlayerGun;

// Physics layers (Collider2D::SetLayer). Enemies stay on the default layer 0.
inline constexpr int kLayerShip = 3;
inline constexpr int kLayerPlayerBullet = 4;
inline constexpr int kLayerItem = 5;
inline constexpr int kLayerBounds = 6;
// Bullets of the bosses' shot patterns: they meet the ship only.
inline constexpr int kLayerBossBullet = 7;

// Top surface of the floor strip and inner faces of the side walls, world units.
inline constexpr float kFloorTop = -6.3f;
inline constexpr float kWallInner = 3.6f;

// The physics' contact grid over the play field, passed wherever the game installs the physics:
// the visible field (x -3.6..3.6, y -6.4..6.4) and a margin where objects enter and leave. A cell
// of 0.75 holds a chicken (0.6 x 0.52), an item or a bullet whole; the bigger ones (a boss, a
// super chicken, the field's bounds) are few. The grid sets the order in which contacts begin,
// which the kept replays hold: these values stay.
inline constexpr engine::ContactGridSettings kFieldContactGrid{
    .halfWidth = 6, .halfHeight = 10, .cell = 0.75f, .orderCell = 0.5f};

struct PlayerParts {
    PlayerController* ship = nullptr;
    PlayerGun* bullets = nullptr;
    // Parent of new rockets (the ship's trContent).
    engine::GameObject* rockets = nullptr;
    // Where the rocket button shows (the ship's trRocket).
    engine::GameObject* rocketMarker = nullptr;
};

// Builds under `field` (the play-field root): the field's bounds, the bullet manager, the
// rocket parent and marker, and the ship, wired together. Installs the world's physics when it
// has none. The ship wakes here (its shield goes up); its first frame brings it in.
// The caller then wires the session's pause button (ship->btnPause) and the rocket button
// (BuildRocketButton).
PlayerParts BuildPlayer(engine::World& w, engine::GameObject* field);

// A round rocket button under `uiParent` (a UI object), bound to the ship's ClickRocket through
// the press feedback, and set as the ship's btnRocket. Hidden until the ship shows it.
engine::Button* BuildRocketButton(engine::World& w, engine::GameObject* uiParent, PlayerController& ship);

// The floor strip "Floor", the two side walls and the "BulletManager" strip, under `parent`.
void BuildFieldBounds(engine::World& w, engine::GameObject* parent);

// A trigger strip tagged "BulletManager" (player bullets touching it are taken back), centred at
// `center` (world units) under `parent`.
engine::GameObject* BuildBulletStop(engine::World& w, engine::GameObject* parent, engine::Vec2 center,
                                    engine::Vec2 size);

// Templates. The bullet builds inactive (it waits for its Init). Items build active; food and
// coins are solid on a dynamic body at gravity 0, the others triggers on a kinematic body.
engine::Prefab BulletTemplate();
engine::Prefab RocketTemplate();
// The small explosion the rocket's blast puts on everything it hits.
engine::Prefab RocketHitTemplate();
engine::Prefab ItemTemplate(TypeItem kind);
// Template name of an item kind ("Item" + the kind's name, e.g. "ItemEgg").
std::string_view ItemTemplateName(TypeItem kind);

}  // namespace game
