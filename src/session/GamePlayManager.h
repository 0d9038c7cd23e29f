#pragma once
// The gameplay screen's session: the session state, the six counters of the
// heads-up display (health, rockets, weapon level, mana, score, map), the
// weapon kind, the weapon-bonus rules and the transitions that open the
// pause, game-over and level-complete panels. One instance (Instance);
// `state` is read by everything that must know whether play runs.
//
// Counters change only through the setters, which also rewrite the display.

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "shell/GameTypes.h"
#include "shell/WorldInstance.h"

namespace game {

class GamePlay;
class LevelLoader;
class HudPips;

class GamePlayManager final : public engine::Component {
  public:
    static constexpr std::string_view TEXT_SCORE = "Score: ";
    static constexpr std::string_view TEXT_MAP = "Map: ";
    // Points a full mana bar holds; reaching it makes a rocket.
    static constexpr int32_t kManaPerRocket = 25;

    // The session object; nullptr when none lives (set when it wakes).
    // The world\'s one instance, or nullptr.
    static GamePlayManager* In(const engine::World& w) { return InstanceIn<GamePlayManager>(w); }

    // Set in the scene.
    engine::Handle<GamePlay> gamePlay;
    engine::Handle<engine::GameObject> panelPause;
    engine::Handle<engine::GameObject> panelComplete;
    engine::Handle<engine::GameObject> panelGameOver;
    engine::Handle<engine::Text> txtHealth, txtRocket, txtBullet, txtMana, txtScore, txtMap;
    // Optional pip rows beside the weapon level and the mana (filled towards the next rocket).
    engine::Handle<HudPips> pipsBullet, pipsMana;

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

    // Advertising banner, shown with the session and hidden with it. The ads service sets
    // these; unset, nothing happens.
    std::function<void()> showBanner;
    std::function<void()> hideBanner;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Pauses when the window loses focus during play (not under the loading screen).
    void Update() override;

    // LOADING resets counters and field and hides the result panels; PAUSE and GAMEOVER open
    // their panels at time scale 0; NEXTLEVEL goes to the next map (endless) or starts the win
    // sequence (classic) and leaves `state` as it is.
    void ChangeState(StateGame param);
    // New session: counters from the tuning record, weapon Bullet1 at level 1, the ship in.
    void SetDefault();

    // Each adds a signed delta and rewrites the display.
    // Dropped when health would go below 0.
    void SetHealth(int32_t value);
    // The weapon level never falls below 1.
    void SetBullet(int32_t value);
    // Reaching 25 makes one rocket per call and takes 25 off.
    void SetMana(int32_t value);
    void SetRocket(int32_t value);
    void SetScore(int32_t value);

    // The pause button's action: press feedback, then PAUSE.
    void ClickPause(engine::GameObject* button);
    // The level loader of this session's play field (of the current one when none is set).
    LevelLoader* Loader() const;

    // Classic mode's win: 7 s with a boss (2 s without), state NEXTLEVEL, the ship flies to
    // the origin in 2 s, then the level-complete panel opens at time scale 0.
    engine::Routine ShowWin();
    // From a NEXTLEVEL request until the level-complete panel opens (or the session is hidden).
    bool isWinRunning() const { return winRunning_; }

    // The weapon-bonus rules for a caught bonus `t` (the EventID::Bullet listener).
    void OnWeaponBonus(TypeBullet t);

  private:
    void StartWin();
    void FinishWin(uint32_t generation);
    void RefreshBullet();
    void RefreshMana();

    bool winRunning_ = false;
    uint32_t winGeneration_ = 0;
};

}  // namespace game
