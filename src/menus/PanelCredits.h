#pragma once
// The Credits page of the settings panel: the game's own credits and the libraries and fonts it
// is built with, each with its licence (the text "Credits" of the assets), in a scroll view over
// the settings dialog.
//
// Keys: Up and Down (the d-pad) scroll while held, Escape or Enter (B, A) go back to the
// settings; a drag or the mouse wheel scroll too.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace game {

// One block of the credits: a title line and the lines under it.
struct CreditBlock {
    std::string title;
    std::string body;
};

class PanelCredits final : public engine::Component {
  public:
    // Viewport pixels a second that a held Up or Down scrolls.
    static constexpr float kKeyScrollSpeed = 900;

    // Set in the scene.
    engine::Handle<engine::ScrollView> scroll;
    engine::Handle<engine::Button> btnBack;

    // Blocks split by blank lines, the first line of each its title; lines starting with '#'
    // are comments.
    static std::vector<CreditBlock> Parse(std::string_view text);

    void OnEnable() override;
    void Update() override;
    // Press feedback, then Hide (back to the settings).
    void ClickBack(engine::GameObject* button);

  private:
    uint64_t openFrame_ = 0;
};

}  // namespace game
