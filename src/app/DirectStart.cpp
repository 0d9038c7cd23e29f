#include "app/DirectStart.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "level/LevelLoader.h"
#include "level/LevelState.h"
#include "menus/HomeManager.h"
#include "menus/PanelSetting.h"
#include "shell/Extensions.h"
#include "shell/GameManager.h"

namespace app {

void DirectStart::Update() {
    if (done_) return;
    game::GameManager* gm = game::GameManager::Existing(world());
    // The home screen is open once the manager has run Init: until then every screen is shown.
    if (!gm || !gm->homeManager || !gm->homeManager->activeInHierarchy()) return;
    if (!gm->gamePlayManager || gm->gamePlayManager->activeInHierarchy()) return;
    done_ = true;
    if (screen_ == game::Scene::HOME) {  // the settings panel over the home screen
        auto* home = gm->homeManager->GetComponent<game::HomeManager>();
        if (home) game::Show(home->panelSetting.get(), 1.f);
        world().Destroy(&gameObject());
        return;
    }
    if (screen_ == game::Scene::GAMEPLAY) {
        gm->isEndless = endless_;
        gm->level = endless_ ? 1 : level_;
        game::LevelState::Of(world()).firstWave = endless_ ? 1 : wave_;
    }
    gm->ChangeState(screen_);
    world().Destroy(&gameObject());
}

}  // namespace app
