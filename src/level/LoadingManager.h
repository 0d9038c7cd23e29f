#pragma once
// The short loading screen shown each time the gameplay screen opens: the
// home screen's logo, one random tip from the text resource "Tut", a bar that
// fills at a fixed pace, then the level starts through the level loader. It
// also owns the reference to the level loader that other parts use.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

class LevelLoader;

class LoadingManager final : public engine::Component {
  public:
    static constexpr std::string_view kTipsResource = "Tut";
    static constexpr std::string_view kTipsPrefix = "Tips:";
    // Bar growth per step, interface units.
    static constexpr float kStep = 2.f;

    // Set in the scene.
    engine::Handle<LevelLoader> loadMap;
    // Width of the full bar, interface units.
    float maxDx = 520;
    // Current width of the bar.
    float value = 0;
    // The bar's fill: its width is set, its height kept.
    engine::Handle<engine::RectTransform> imgProgress;
    // Divides the frame time to give the wait between steps.
    float speed = 5;
    engine::Handle<engine::Text> txtTips;
    // The home screen's logo, shown here while loading (the home screen takes it back).
    engine::Handle<engine::GameObject> trnLogo;
    // The home screen's logo animation; unset, the logo stands still.
    std::function<void()> effLogo;

    // Shows the loading screen (time scale 1) and starts RunProgress.
    void Init();
    // Tip, state LOADING, then the bar; when it is full the screen hides, the ship's death flag
    // is cleared and the loader's Init starts the level.
    engine::Routine RunProgress();

    // "Tips: " followed by one line of `tut` (trimmed, upper case; blank lines are never chosen),
    // picked by `pick(count)` returning an index below count; just "Tips:" when `tut` holds no
    // line for this device. A line starting "touch:" is only for a touch screen, one starting
    // "desktop:" only for the mouse and keys; the tag is not shown.
    static std::string TipText(std::string_view tut, const std::function<int(int)>& pick, bool touch = false,
                               std::string_view prefix = kTipsPrefix);
};

}  // namespace game
