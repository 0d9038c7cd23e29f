#pragma once
// The application-wide game manager: switches between the four screens (home,
// level select, gameplay, shop), holds the coin purse, the level being
// played, the endless-mode flag and the sound and music switches, and the
// tuning record. One instance; a second one removes itself.
//
// The session, the loading screen and the level loader reach in through hooks
// that the scene sets, so the screen flow does not depend on their classes.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "shell/GameConfig.h"
#include "shell/GameTypes.h"
#include "shell/Session.h"

namespace game {

// The loading screen and the level loader it owns.
struct LoadingHooks {
    // The level loader's ResetData: clears the field before a level (re)starts.
    std::function<void()> resetData;
    // The loading screen's Init: shows it and, when its bar is full, starts the level.
    std::function<void()> init;
};

class GameManager final : public engine::Component {
  public:
    // The manager of world `w`; when there is none, a new one on an object named
    // "GameManager" (a destroyed one counts as none).
    static GameManager& Instance(engine::World& w);
    static GameManager* Existing(const engine::World& w);

    // The four screen panels, set in the scene.
    engine::Handle<engine::GameObject> homeManager;
    engine::Handle<engine::GameObject> selectLevelManager;
    engine::Handle<engine::GameObject> gamePlayManager;
    engine::Handle<engine::GameObject> shopManager;
    // Coins owned; never negative; mirrored in the saved "coin".
    int32_t coin = 0;
    // Level being played or last chosen (1-based): the map file "Maps/Map" + level.
    int32_t level = 1;
    // Switches, true = on. Saved inverted: "sound" / "music" = 1 means off.
    bool sound = true;
    bool music = true;
    // Check-box sprites: [0] for a switch that is off, [1] for one that is on.
    std::array<std::string, 2> checks;
    GameConfig config;
    LoadingHooks loadManager;
    bool isEndless = false;
    // A short message for the player on the next menu shown (a level that could not load);
    // the menu takes it and clears it.
    std::string notice;

    // The session's play-field object, shown with the gameplay screen.
    engine::Handle<engine::GameObject> playField;
    // The current play session's score; unset reads 0.
    std::function<int32_t()> sessionScore;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Reads the saved settings and opens the home screen. Runs before the first frame.
    void Init();
    // Adds `delta` (negative to spend), saves and posts EventID::Coin; a change that would make
    // the purse negative is ignored (no save, no event).
    void ChangeCoin(int32_t delta);
    // Switches the visible screen. Back home from an endless run pays half the session score.
    void ChangeState(Scene next);
    // The game is closing: what leaving would pay is paid now (an endless run's reward), once.
    void SaveOnQuit();
    // Flip the switch, show its state on `check`, save it. No event.
    void ChangeSound(engine::Image* check);
    void ChangeMusic(engine::Image* check);

  private:
    bool isInstance_ = false;
};

}  // namespace game
