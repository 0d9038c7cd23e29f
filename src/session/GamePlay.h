#pragma once
// The play field of the gameplay screen: the parent of everything shown in
// the playing area, and three services used while a level runs: the blinking
// safe and danger markers of a wave, the wave banner, and clearing harmful
// items (and boss bullets) when a boss dies. One instance (Instance); it
// holds the references through which the session reaches the loading screen
// and the level loader.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec3.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/PlayField.h"
#include "shell/WorldInstance.h"

namespace game {

class FallingItem;
class GamePlayManager;
class LoadingManager;

class GamePlay final : public engine::Component, public PlayField {
  public:
    static constexpr float kBlinkStep = 0.3f;
    static constexpr int kBlinkSteps = 10;
    static constexpr float kInfoSeconds = 3.f;

    // The play field of the world; nullptr when none lives (set when it wakes).
    static GamePlay* In(const engine::World& w) { return InstanceIn<GamePlay>(w); }

    // Set in the scene.
    engine::Handle<GamePlayManager> gamePlayManager;
    // Parents of the marker images (UI objects under a canvas).
    engine::Handle<engine::GameObject> trnsSafe;
    engine::Handle<engine::GameObject> trnsUnSafe;
    // Marker templates (each builds an object with an Image), cloned when a wave needs more
    // markers than exist.
    engine::Prefab imgSafe;
    engine::Prefab imgUnSafe;
    // Covers the field while its object is active; owns the level loader.
    engine::Handle<LoadingManager> loadingManager;
    // The banner: the wave counter, the wave title, and an optional backdrop shown with them.
    engine::Handle<engine::Text> txtInfo;
    engine::Handle<engine::Text> txtWave;
    engine::Handle<engine::Image> imgBanner;
    // The boss bullet pool's parent object; set by the shot service when there is one.
    engine::Handle<engine::GameObject> shotPool;

    // Becomes Instance, hides itself (the session shows it) and resets the session (LOADING).
    void Awake() override;
    void OnDestroy() override;

    void SetSafe(std::span<const engine::Vec3> prPos) override;
    void SetUnSafe(std::span<const engine::Vec3> prPos) override;
    void SetInfoWave(std::string_view value, int32_t wave) override;
    // After a boss: hides eggs, droppings, enemy bullets and hamburgers among the falling items,
    // and every boss bullet on a boss wave; coins, food and weapon bonuses stay.
    void DisableItemEnemy();

    // Five flashes over 3 s, once the loading screen is gone; ends disabled.
    engine::Routine TimeShowSafe(engine::Handle<engine::Image> img);
    // Clears the banner 3 s after the loading screen is gone.
    engine::Routine ShowInfo();

    bool IsLoadingShown() const override;

  private:
    void PlaceMarkers(engine::GameObject* parent, const engine::Prefab& tmpl,
                      std::span<const engine::Vec3> prPos);

    engine::RoutineId infoRoutine_;
    std::vector<FallingItem*> items_;  // scratch of DisableItemEnemy
};

}  // namespace game
