#pragma once
// One numbered button of the level map and its looks: open, chosen (the level
// picked last) or locked (a padlock; a press shakes it with a dull knock
// instead of doing nothing). Levels that end with a boss carry a boss mark,
// completed levels their best score under the button.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class LevelButton final : public engine::Component {
  public:
    enum class Look { Locked = 0, Open = 1, Chosen = 2 };
    // How long a locked button shakes, and how far (canvas pixels): long and wide enough to be
    // seen on a phone at arm's length, with or without its knock.
    static constexpr float kShakeSeconds = 0.6f;
    static constexpr float kShakePixels = 22;

    // Set in the scene.
    // The button's picture by look.
    std::array<std::string, 3> sprites{"level_node_locked", "level_node", "level_node_chosen"};
    engine::Handle<engine::Text> txtNumber;
    engine::Handle<engine::GameObject> goLock;
    engine::Handle<engine::GameObject> goBoss;
    // The best-score row and its text.
    engine::Handle<engine::GameObject> goBest;
    engine::Handle<engine::Text> txtBest;
    // "LOCKED" under the button while it shakes.
    engine::Handle<engine::GameObject> goLockedNote;

    void SetLook(Look look);
    Look look() const { return look_; }
    void SetBoss(bool boss);
    bool boss() const { return boss_; }
    // Shows the best score under the button ("BEST 120"); nothing hides the row.
    void ShowBest(std::optional<int32_t> best);

    // The shake and knock of a locked button, with LOCKED under it while it shakes; a press during
    // a shake starts it again.
    void Refuse();
    bool shaking() const { return shake_.IsActive(); }

    // A press on the button while it is not interactable (a locked level).
    void OnPointerClick(const engine::PointerEventData& e) override;
    void OnDisable() override;

  private:
    void StopShake();

    Look look_ = Look::Open;
    bool boss_ = false;
    float restX_ = 0;
    engine::Tween shake_;
};

}  // namespace game
