#pragma once
// The space background behind the play field: the pieces (children of this
// object, each a screen-sized sprite) stand stacked one above the other and
// drift slowly down; a piece that has left the bottom goes back to the top.

#include "platform/Component.h"

namespace game {

class BackgroundScroller final : public engine::Component {
  public:
    // World units per second of game time.
    float speed = 0.3f;
    // Height of one piece, world units (the screen's height).
    float pieceHeight = 12.8f;

    void Update() override;
};

}  // namespace game
