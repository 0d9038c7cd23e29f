#include "level/BackgroundScroller.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void BackgroundScroller::Update() {
    engine::GameObject& self = gameObject();
    const size_t n = self.childCount();
    if (n == 0 || pieceHeight <= 0) return;
    const float span = pieceHeight * static_cast<float>(n);
    // Every piece is placed from the one scroll offset, so the pieces never drift apart (a
    // position stepped on its own gathers rounding errors and opens a seam in a long run). A
    // piece goes back to the top only once it is a whole piece below the field's bottom, so
    // that the pieces cover half a piece beyond the field at both ends.
    offset_ = std::fmod(offset_ + speed * world().deltaTime(), span);
    const float lowest = -1.5f * pieceHeight;
    for (size_t i = 0; i < n; ++i) {
        engine::GameObject* piece = self.GetChild(i);
        engine::Vec3 p = piece->localPosition();
        p.y = pieceHeight * static_cast<float>(i) - offset_;
        while (p.y <= lowest) p.y += span;
        while (p.y > lowest + span) p.y -= span;
        piece->SetLocalPosition(p);
    }
}

}  // namespace game
