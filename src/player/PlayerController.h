#pragma once
// The player's ship. For now only what the session, the level loader and the
// loading screen call on it: the death flag, the single instance, entering
// play, the weapon refresh and the maximum-weapon flag. Steering, fire,
// shield, death and rockets come with the ship itself.

#include "platform/Component.h"

namespace game {

class PlayerController final : public engine::Component {
  public:
    // True while the ship is dead or not yet in play; cleared by the loading screen.
    static inline bool isDie = false;
    // The one ship; nullptr when none lives.
    static inline PlayerController* Instance = nullptr;

    // Max-bullet mode: every volley has 12 bullets while set.
    bool isMaxBullet = false;

    void Awake() override;
    void OnDestroy() override;

    // Brings the ship into play; the session goes to PLAY.
    void OnInit();
    // Called by the session after it changed the weapon level, kind or max-bullet flag.
    void SetBullet();
};

}  // namespace game
