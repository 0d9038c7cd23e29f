#include "level/BackgroundScroller.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace game {

void BackgroundScroller::Update() {
    engine::GameObject& self = gameObject();
    const size_t n = self.childCount();
    if (n == 0 || pieceHeight <= 0) return;
    const float span = pieceHeight * static_cast<float>(n);
    const float step = speed * world().deltaTime();
    for (size_t i = 0; i < n; ++i) {
        engine::GameObject* piece = self.GetChild(i);
        engine::Vec3 p = piece->localPosition();
        p.y -= step;
        while (p.y <= -pieceHeight) p.y += span;
        piece->SetLocalPosition(p);
    }
}

}  // namespace game
