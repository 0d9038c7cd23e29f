/*
 * Lays a trail of dashes along the level map's path, lit and marching up to the first locked level
 * and dim from there on. CreateLines builds it once and notes each dash's home; CheckLines later
 * extends the lit part when the saved progress changes. dashes_ and homes_ run in parallel, one
 * entry per dash in path order, and reached_ is the index of the dim dash at the target, or -1.
 */
#include "menus/Lines.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/TweenManager.h"
#include "engine/core/World.h"
#include "engine/paths/WaypointPath.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "level/Campaign.h"
#include "menus/SelectLevelManager.h"
#include "shell/SavedKeys.h"

namespace game {
namespace {

float Distance2D(const engine::Vec3& a, const engine::Vec3& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

// Turns radians into degrees, less a quarter turn, so a dash at angle 0 points up. A step to the
// right, (0,0) to (1,0), gives -90; a step straight up gives 0.
float Lines::GetAngle(engine::Vec2 start, engine::Vec2 end) {
    return std::atan2(end.y - start.y, end.x - start.x) * 57.29578f - 90.f;
}

bool Lines::Target(engine::Vec3& out) const {
    const SelectLevelManager* s = selectLevel.get();
    const int32_t count = s ? s->LevelCount() : 0;
    // With 20 levels, a saved 20 gives entry 19, the last button, while 21 means there is no
    // target. The test for a count of 0 also keeps the clamp's upper bound from falling below its
    // lower one.
    const int32_t saved = ReadKey(world(), Campaign::Of(world()).MaxKey());
    // Beyond the last button every level has been completed: no locked level to reach.
    if (count == 0 || saved > count) return false;
    const int32_t entry = std::clamp(saved, 0, count - 1);
    const engine::Button* b = s->btnLevels[static_cast<size_t>(entry)].get();
    if (!b) return false;
    out = b->gameObject().position();
    return true;
}

void Lines::SetLit(engine::GameObject& dash, bool lit) {
    if (auto* img = dash.GetComponent<engine::Image>()) img->SetSprite(spriteLines[lit ? 0 : 1]);
}

// Each dash slides to the home of the next one and jumps back, so together they look like one
// moving line. The old tween is killed and the dash sent home first, so a repeated call never
// leaves two moves on one dash. The last dash of the path has no next home and stands still.
void Lines::March(size_t i) {
    engine::GameObject* dash = dashes_[i].get();
    if (!dash) return;
    engine::TweenManager& tweens = world().tweens();
    tweens.Kill(dash);
    dash->SetLocalPosition(homes_[i]);
    if (i + 1 >= homes_.size()) return;
    tweens.LocalMove(dash, homes_[i + 1], kMarchSeconds)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}

void Lines::CreateLines() {
    if (created_) return;
    created_ = true;
    // Scrolling is off while the trail is built; RunUpdate turns it on again, which is why the
    // exit without path data calls it too.
    if (engine::ScrollView* sv = scroll.get()) sv->SetEnabled(false);
    isDone = false;
    max = ReadKey(world(), Campaign::Of(world()).MaxKey());
    engine::Vec3 target{};
    const bool hasTarget = Target(target);
    if (!pathData) {
        RunUpdate();
        return;
    }
    const std::vector<engine::Vec3>& points = pathData->SampledPoints();
    // Takes every kStep-th sample. The bound k + 1 leaves a following point to give each dash its
    // direction.
    for (size_t k = 0; k + 1 < points.size(); k += kStep) {
        engine::GameObject* dash = world().Instantiate(go, &gameObject());
        if (!dash) break;
        dash->SetName("line " + std::to_string(k));
        const engine::Vec3 home{points[k].x * kPixelsPerUnit, points[k].y * kPixelsPerUnit, 0};
        dash->SetLocalPosition(home);
        dash->SetLocalScale(1);
        dash->SetLocalRotation(GetAngle({points[k].x, points[k].y}, {points[k + 1].x, points[k + 1].y}));
        dashes_.emplace_back(dash);
        homes_.push_back(home);
        if (isDone) {
            linesDisable.emplace_back(dash);
        } else {
            // The dash that reaches the target still joins linesActive, as its last entry, but is
            // drawn dim. Later dashes go to linesDisable. Without a target the whole path is lit.
            if (hasTarget && Distance2D(dash->position(), target) < kReach) {
                isDone = true;
                reached_ = static_cast<int>(dashes_.size()) - 1;
            }
            linesActive.emplace_back(dash);
        }
        // The dash that reaches the target already shows dim.
        SetLit(*dash, !isDone);
    }
    RunUpdate();
}

void Lines::RunUpdate() {
    // linesActive holds the first dashes of the path, in order.
    for (size_t j = 0; j + 1 < linesActive.size(); ++j) March(j);
    if (engine::ScrollView* sv = scroll.get()) sv->SetEnabled(true);
    linesActive.clear();
}

void Lines::CheckLines() {
    if (!created_) return;
    const int32_t saved = ReadKey(world(), Campaign::Of(world()).MaxKey());
    // Unchanged progress ends here, so repeated calls do not restart the marching dashes.
    if (max == saved) return;
    isDone = false;
    max = saved;
    if (SelectLevelManager* s = selectLevel.get()) s->UnlockButtons();
    engine::Vec3 target{};
    const bool hasTarget = Target(target);
    // The dash that stood dim at the old target is on the lit part now.
    if (reached_ >= 0) {
        if (engine::GameObject* d = dashes_[static_cast<size_t>(reached_)].get()) SetLit(*d, true);
        // CreateLines left this dash standing, and it is not in linesDisable, so the loop below
        // would miss it.
        March(static_cast<size_t>(reached_));
        reached_ = -1;
    }
    // linesDisable holds the tail of dashes_: with 40 dashes and 30 of them in it, first is 10.
    // The list is not shortened here, so a later unlock starts at the same dash and goes over
    // those already lit.
    const size_t first = dashes_.size() - linesDisable.size();
    for (size_t j = 0; j < linesDisable.size(); ++j) {
        const size_t i = first + j;
        engine::GameObject* dash = dashes_[i].get();
        if (!dash) continue;
        // Measured from the home, not the dash's current position, since a dash already marching
        // is somewhere between two homes.
        const engine::Vec3 home = Place(i);
        if (hasTarget && Distance2D(home, target) < kReach) {
            // As when the path is first laid: the dash at the first locked level stands dim.
            isDone = true;
            reached_ = static_cast<int>(i);
            world().tweens().Kill(dash);
            dash->SetLocalPosition(homes_[i]);
            SetLit(*dash, false);
            break;
        }
        SetLit(*dash, true);
        March(i);
    }
}

// Homes are local to this object, while the target is a world position, so they are converted
// before comparing. An index out of range gives the zero vector.
engine::Vec3 Lines::Place(size_t dash) const {
    return dash < homes_.size() ? gameObject().TransformPoint(homes_[dash]) : engine::Vec3{};
}

bool Lines::IsLit(size_t dash) const {
    const engine::GameObject* d = dash < dashes_.size() ? dashes_[dash].get() : nullptr;
    const auto* img = d ? d->GetComponent<engine::Image>() : nullptr;
    return img && img->sprite() == spriteLines[0];
}

bool Lines::IsMarching(size_t dash) const {
    const engine::GameObject* d = dash < dashes_.size() ? dashes_[dash].get() : nullptr;
    return d && world().tweens().IsTweening(d);
}

}  // namespace game
