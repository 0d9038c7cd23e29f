#pragma once
// The short line at the bottom of a menu screen: the game manager's notice for the player when
// there is one (a level that could not load; shown once), else, when the save cannot be
// written this time, that progress will not be kept and why. Empty otherwise. During play (the
// display, the continue offer) it gives the save's line only.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

class MenuNotice final : public engine::Component {
  public:
    engine::Handle<engine::Text> txt;
    // Only the save's line: the game manager's notice waits for a menu screen.
    bool saveLineOnly = false;

    // Refreshed each time the screen shows: a write can fail during play (a full disk).
    void OnEnable() override;
    // And about once a second while it shows the save's line or nothing: the trouble may begin
    // (or end) while the screen is up, as the browser's writes finish later.
    void Update() override;

    // The line for a store's reason ("the save file is read-only"); empty for no reason.
    static std::string SaveLine(engine::World& w, std::string_view reason);

  private:
    bool showsSaveLine_ = false;
    double nextCheck_ = 0;
};

}  // namespace game
