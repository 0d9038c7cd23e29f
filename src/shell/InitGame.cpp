/*
 * Adds a manager before requesting the scene, so one exists when loading is requested.
 */
#include "shell/InitGame.h"

#include "engine/core/World.h"
#include "shell/GameManager.h"

namespace game {

void InitGame::Init() {
    engine::GameObject* obj = world().CreateObject("GameManager");
    obj->AddComponent<GameManager>();
    world().LoadScene(kGameScene);
}

}  // namespace game
