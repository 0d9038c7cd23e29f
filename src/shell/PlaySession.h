#pragma once
// The play session as the field sees it (the ship, its gun, the items, the
// level loader): the heads-up display's counters, the weapon kind and the
// calls that change them. The session's manager implements it, one per world;
// the field reaches it through PlaySession::In(world) and needs nothing above.

#include <cstdint>

#include "engine/core/World.h"
#include "shell/GameTypes.h"
#include "shell/WorldInstance.h"

namespace game {

class PlaySession {
  public:
    // The world's session, or nullptr while none is awake.
    static PlaySession* In(const engine::World& w) { return InstanceIn<PlaySession>(w); }

    int32_t health = 0;
    int32_t rocket = 0;
    // Weapon level, 1 or more once a session runs.
    int32_t bullet = 0;
    int32_t mana = 0;
    int32_t score = 0;
    // Level number shown on the display.
    int32_t map = 0;
    // Hearts lost since the level began (or was replayed); the level-complete stars count them.
    int32_t heartsLost = 0;
    // Only Bullet1, Bullet2 or Bullet3.
    TypeBullet typeBullet = TypeBullet::Bullet1;

    // LOADING resets counters and field and hides the result panels; PAUSE and GAMEOVER open
    // their panels at time scale 0; NEXTLEVEL goes to the next map (endless) or starts the win
    // sequence (classic) and leaves the state as it is.
    virtual void ChangeState(StateGame param) = 0;

    // Each adds a signed delta and rewrites the display.
    // Dropped when health would go below 0.
    virtual void AddHealth(int32_t value) = 0;
    // The weapon level never falls below 1.
    virtual void AddBullet(int32_t value) = 0;
    // Reaching 25 makes one rocket per call and takes 25 off.
    virtual void AddMana(int32_t value) = 0;
    virtual void AddRocket(int32_t value) = 0;
    virtual void AddScore(int32_t value) = 0;

  protected:
    PlaySession() = default;
    ~PlaySession() = default;
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;
};

}  // namespace game
