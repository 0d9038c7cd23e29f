#pragma once
// The short line on the home screen that tells the player, when the save cannot be written this
// time, that progress will not be kept, and why. Empty while progress is saved.

#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Text.h"

namespace game {

class SaveNotice final : public engine::Component {
  public:
    engine::Handle<engine::Text> txt;

    // Refreshed each time the home screen shows: a write can fail during play (a full disk).
    void OnEnable() override;

    // The line for a store's reason ("the save file is read-only"); empty for no reason.
    static std::string Line(std::string_view reason);
};

}  // namespace game
