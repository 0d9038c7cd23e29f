#include "player/PlayerController.h"

#include "session/GamePlayManager.h"
#include "shell/GameTypes.h"

namespace game {

void PlayerController::Awake() {
    Instance = this;
    isMaxBullet = false;
}

void PlayerController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PlayerController::OnInit() {
    gameObject().SetActive(true);
    if (GamePlayManager* s = GamePlayManager::Instance) s->ChangeState(StateGame::PLAY);
}

void PlayerController::SetBullet() {}

}  // namespace game
