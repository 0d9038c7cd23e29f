#pragma once
// The press feedback of the panels' buttons: a button's action runs when its
// pulse ends, and only while its panel is still open, so a second press during
// the pulse does nothing.

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "shell/Extensions.h"
#include "shell/GameManager.h"
#include "shell/GameTypes.h"

namespace game {

// Press feedback on `button`, then `action(panel)` while the panel is alive and open.
template <typename P, typename F>
void ClickWhileOpen(P& panel, engine::GameObject* button, F action) {
    engine::Handle<P> self(&panel);
    Click(button, [self, action = std::move(action)] {
        P* p = self.get();
        if (p && p->gameObject().activeInHierarchy()) action(*p);
    });
}

// Press feedback on `button`, then Hide the panel and change to `scene`.
template <typename P>
void ClickHideAndGo(P& panel, engine::GameObject* button, Scene scene) {
    ClickWhileOpen(panel, button, [scene](P& p) {
        Hide(&p);
        GameManager::Instance(p.world()).ChangeState(scene);
    });
}

}  // namespace game
