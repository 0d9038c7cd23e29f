#pragma once
// The play field as the level loader and the ship see it: the wave's safe and
// unsafe markers and caption, the loading screen, the meteors' parent. The
// session's GamePlay implements it, one per world.

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Vec3.h"
#include "engine/core/World.h"
#include "shell/WorldInstance.h"

namespace game {

class PlayField {
  public:
    // The world's field, or nullptr while none is awake.
    static PlayField* In(const engine::World& w) { return InstanceIn<PlayField>(w); }

    // Parent of the meteors (set in the scene).
    engine::Handle<engine::GameObject> trnMeteors;

    // One blinking marker at each world position: existing markers are reused in order,
    // missing ones cloned from the template.
    virtual void SetSafe(std::span<const engine::Vec3> prPos) = 0;
    virtual void SetUnSafe(std::span<const engine::Vec3> prPos) = 0;
    // Shows "WAVE <wave>/<countWave>:" on the ribbon over the upper-cased title for 3 s; in the
    // endless mode the ribbon carries the title and no counter. No text, no ribbon.
    virtual void SetInfoWave(std::string_view value, int32_t wave) = 0;
    // The loading screen covers the field.
    virtual bool IsLoadingShown() const = 0;

  protected:
    PlayField() = default;
    ~PlayField() = default;
    PlayField(const PlayField&) = delete;
    PlayField& operator=(const PlayField&) = delete;
};

}  // namespace game
