#include "app/DirectStart.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "shell/GameManager.h"

namespace app {

void DirectStart::Update() {
    if (done_) return;
    game::GameManager* gm = game::GameManager::Existing();
    if (!gm || !gm->homeManager || !gm->homeManager->activeInHierarchy()) return;
    done_ = true;
    gm->isEndless = endless_;
    gm->level = endless_ ? 1 : level_;
    gm->ChangeState(game::Scene::GAMEPLAY);
    world().Destroy(&gameObject());
}

}  // namespace app
