#pragma once
// The gameplay screen's session: the session state, the six counters of the
// heads-up display (health, rockets, weapon level, mana, score, map), the
// weapon kind, the weapon-bonus rules and the transitions that open the
// pause, game-over and level-complete panels. One per world; the field sees it
// as its PlaySession, and the session state is the world's Session.
//
// Counters change only through the Add calls, which also rewrite the display.

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "shell/GameTypes.h"
#include "shell/PlaySession.h"
#include "shell/WorldInstance.h"

namespace game {

class GamePlay;
class LevelLoader;
class HudPips;

class GamePlayManager final : public engine::Component, public PlaySession {
  public:
    // Points a full mana bar holds; reaching it makes a rocket.
    static constexpr int32_t kManaPerRocket = 25;

    // The world's session object; nullptr when none lives (set when it wakes).
    static GamePlayManager* In(const engine::World& w) { return InstanceIn<GamePlayManager>(w); }

    // Set in the scene.
    engine::Handle<GamePlay> gamePlay;
    engine::Handle<engine::GameObject> panelPause;
    engine::Handle<engine::GameObject> panelComplete;
    engine::Handle<engine::GameObject> panelGameOver;
    engine::Handle<engine::Text> txtHealth, txtRocket, txtBullet, txtMana, txtScore, txtMap;
    // What a hit does under the rule in force, under the map number.
    engine::Handle<engine::Text> txtRule;
    // Optional pip rows beside the weapon level and the mana (filled towards the next rocket).
    engine::Handle<HudPips> pipsBullet, pipsMana;

    // Advertising banner, shown with the session and hidden with it. The ads service sets
    // these; unset, nothing happens.
    std::function<void()> showBanner;
    std::function<void()> hideBanner;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Pauses when the window loses focus during play (not under the loading screen), and when
    // the loading screen goes while the window is still without it.
    void Update() override;

    void ChangeState(StateGame param) override;
    // New session: counters from the tuning record, weapon Bullet1 at level 1, the ship in.
    void SetDefault();

    void AddHealth(int32_t value) override;
    void AddBullet(int32_t value) override;
    void AddMana(int32_t value) override;
    void AddRocket(int32_t value) override;
    void AddScore(int32_t value) override;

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
    bool loadingSeen_ = false;
};

}  // namespace game
