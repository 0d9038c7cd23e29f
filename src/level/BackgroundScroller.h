#pragma once
// The space background behind the play field: the pieces (children of this
// object, each a screen-sized sprite) stand stacked one above the other and
// drift slowly down; a piece that has left the bottom goes back to the top.
// Three pieces cover the field and half a piece beyond it at both ends (the
// letterbox bars of a tall window show the backdrop too).

#include "engine/core/Component.h"

namespace game {

class BackgroundScroller final : public engine::Component {
  public:
    // World units per second of game time.
    float speed = 0.3f;
    // Height of one piece, world units (the screen's height).
    float pieceHeight = 12.8f;

    void Update() override;

  private:
    float offset_ = 0;  // world units scrolled, modulo the pieces' whole height
};

}  // namespace game
