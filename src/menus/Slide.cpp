/*
 * Drives the carousel as an endless chain: Move starts a delayed tween, whose completion advances
 * index, updates the dots and calls Move again. Start must record pos first, because each target
 * is measured from it.
 */
#include "menus/Slide.h"

#include "engine/core/Ease.h"
#include "engine/core/TweenManager.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace game {

void Slide::Start() {
    if (engine::GameObject* list = trnList.get()) pos = list->position();
    count = static_cast<int32_t>(sprites.size());
    index = 0;
    Move();
    ShowDots();
    if (engine::GameObject* info = imgInfo.get())
        world()
            .tweens()
            .LocalMoveX(info, 0, kInfoSeconds)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Restart);
}

void Slide::Move() {
    engine::GameObject* list = trnList.get();
    if (!list) return;
    engine::Handle<Slide> self(this);
    // Targets count from pos, not from the last place: with dis 5 and 3 slides they lie 5, 10 and
    // 15 to the left.
    world()
        .tweens()
        .Move(list, pos - engine::Vec3{dis * static_cast<float>(index + 1), 0, 0}, kSlideSeconds)
        .SetDelay(kStaySeconds)
        .OnComplete([self] {
            Slide* s = self.get();
            // The carousel may be gone when the tween ends; the chain then stops here.
            if (!s) return;
            s->index += 1;
            if (s->index >= s->count) {
                s->index = 0;
                if (engine::GameObject* l = s->trnList.get()) l->SetLocalPosition({0, 0, 0});
            }
            s->ShowDots();
            s->Move();
        });
}

void Slide::ShowDots() {
    engine::GameObject* dots = trnDot.get();
    if (!dots) return;
    for (size_t i = 0; i < dots->childCount(); ++i) {
        if (auto* img = dots->GetChild(i)->GetComponent<engine::Image>())
            img->SetSprite(spriteDots[static_cast<int32_t>(i) == index ? 1 : 0]);
    }
}

}  // namespace game
