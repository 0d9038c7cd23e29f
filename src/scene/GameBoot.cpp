/*
 * Prepares a World to run the game: installs the engine systems, fills in services the caller has
 * not set, applies the options, then registers the two scenes and loads the start one. The order
 * matters, because later steps and the scenes rely on the services set earlier.
 */
#include "scene/GameBoot.h"

#include <memory>

#include "enemies/Boss.h"
#include "engine/core/FileSystemPaths.h"
#include "engine/core/Log.h"
#include "engine/core/TextResources.h"
#include "engine/input/Input.h"
#include "engine/paths/WaypointPaths.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystems.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/PointerRouter.h"
#include "level/LevelLoader.h"
#include "level/LevelState.h"
#include "player/PlayerController.h"
#include "scene/GameScene.h"
#include "scene/PlayerScene.h"
#include "scene/SoundBank.h"
#include "session/GamePlayManager.h"
#include "shell/GameManager.h"
#include "shell/InitGame.h"
#include "shell/KeyBindings.h"
#include "shell/Session.h"
#include "shell/Translations.h"

namespace game {

void BootGame(engine::World& w, const BootOptions& options) {
    engine::PointerRouter::Install(w);
    engine::ParticleSystems::Install(w);
    engine::Physics2D::Install(w, kFieldContactGrid);
    engine::Camera::Of(w);
    // Runs ahead of the key bindings and language so that a store exists by then. A store set by
    // the caller is kept.
    if (!w.GetService<engine::KeyValueStore>()) {
        engine::LogWarn("no settings store given: settings are kept in memory only");
        w.SetService<engine::KeyValueStore>(std::make_shared<engine::MemoryKeyValueStore>());
    }
    if (!w.GetService<engine::TextResources>()) w.SetService(std::make_shared<engine::TextResources>());
    // Rendering the bank happens inside the condition, so a caller who supplies one skips that
    // work. The game scene later finds this same service.
    if (!w.GetService<SoundBank>()) w.SetService(std::make_shared<SoundBank>(BuildSoundBank()));
    if (!w.GetService<engine::WaypointPaths>()) {
        auto paths = std::make_shared<engine::WaypointPaths>();
        paths->LoadDirectory(engine::AssetDir() / "paths");
        w.SetService(std::move(paths));
    }

    Session::Of(w).devMode = options.devMode;
    ApplyKeyBindings(w);  // the player's keys, before the first one is read
    SwitchLanguage(w, StartLanguage(w, options.language));
    RegisterGameScene(w);
    w.RegisterScene(kStartSceneName,
                    [](engine::World& world) { world.CreateObject("InitGame")->AddComponent<InitGame>(); });
    // Loads at once, so both scenes are registered first: the start object goes on to ask for the
    // game scene.
    w.LoadSceneNow(kStartSceneName);
}

}  // namespace game
