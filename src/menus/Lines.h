#pragma once
// The dashed path of the level map. A dash stands at every fourth sampled
// point of the map's path, turned to face along it. From the start of the
// path up to the first locked level the dashes are lit and march towards it;
// beyond, they are dim and still. A level unlocked since the last showing
// lights and sets marching the dashes up to the new first locked level the
// next time the map shows.
//
// The path's points are map units of the scroll content (100 canvas pixels
// each, from the content's pivot), the frame the level buttons stand in, so
// dashes and buttons scroll together.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Vec3.h"

namespace engine {
class ScrollView;
class WaypointPath;
}  // namespace engine

namespace game {

class SelectLevelManager;

class Lines final : public engine::Component {
  public:
    // Path points between two dashes.
    static constexpr size_t kStep = 4;
    // A dash this near a button (world units) reaches it.
    static constexpr float kReach = 0.5f;
    // One march of a lit dash to the place of the next one.
    static constexpr float kMarchSeconds = 0.8f;
    // Canvas pixels per map unit.
    static constexpr float kPixelsPerUnit = 100;

    // Set in the scene.
    // Template of one dash: an object with a UI image.
    engine::Prefab go;
    // [0] lit dash (unlocked part), [1] dim dash (locked part).
    std::array<std::string, 2> spriteLines;
    // The owner, for its level buttons.
    engine::Handle<SelectLevelManager> selectLevel;
    // The map's scroll view: held still while the dashes are laid.
    engine::Handle<engine::ScrollView> scroll;
    // The path through the level buttons; its sampled points give the dash places.
    const engine::WaypointPath* pathData = nullptr;

    // Lit dashes while the path is being built; emptied afterwards.
    std::vector<engine::Handle<engine::GameObject>> linesActive;
    // Dim dashes in path order; those that light up later stay listed.
    std::vector<engine::Handle<engine::GameObject>> linesDisable;
    // The saved "max" that the drawing shows; 0 before the first drawing.
    int32_t max = 0;
    // The dash that reaches the target button has been placed.
    bool isDone = false;

    // Lays the dashes, lit up to the first locked level. Once, the first time the map shows.
    void CreateLines();
    // Sets the lit dashes marching and frees the scroll view.
    void RunUpdate();
    // Lights and sets marching the dashes up to the first locked level when "max" has grown
    // since the last drawing; nothing otherwise. Each time the map shows.
    void CheckLines();
    // Degrees about z that turn a dash at `start` to face `end` (its local y axis along the way).
    static float GetAngle(engine::Vec2 start, engine::Vec2 end);

    bool created() const { return created_; }
    // Every dash in path order, for the looks and the tests.
    const std::vector<engine::Handle<engine::GameObject>>& dashes() const { return dashes_; }
    // Where a dash stands when it does not march (world).
    engine::Vec3 Place(size_t dash) const;
    bool IsLit(size_t dash) const;
    bool IsMarching(size_t dash) const;

  private:
    // Where the first locked level's button stands (world), or false when every level is open.
    bool Target(engine::Vec3& out) const;
    void SetLit(engine::GameObject& dash, bool lit);
    // Marches dash `i` from its own place to the place of dash `i` + 1, over and over.
    void March(size_t i);

    std::vector<engine::Handle<engine::GameObject>> dashes_;
    // Each dash's own place (local), where its march starts.
    std::vector<engine::Vec3> homes_;
    // Index of the dash that reached the target in the last drawing (it stands dim); -1 none.
    int reached_ = -1;
    bool created_ = false;
};

}  // namespace game
