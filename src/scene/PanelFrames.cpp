/*
 * Builds the two layers a dialog stands on: a hidden panel with its backdrop, and the frame that
 * later widgets become children of.
 */
#include "scene/PanelFrames.h"

#include "engine/ui/Image.h"
#include "scene/UiBuild.h"

namespace game {
namespace {

constexpr engine::Color kBackdrop{0.01f, 0.02f, 0.08f, 0.62f};
constexpr engine::Color kPlate{0.04f, 0.05f, 0.16f, 1};

}  // namespace

engine::GameObject* Backdrop(engine::World& w, engine::GameObject* parent, const char* name,
                             engine::GameObject** bg) {
    engine::GameObject* panel = UiRect(w, parent, name, kCanvasSize);
    // Hidden before any component is attached, so what a builder adds wakes when the panel is
    // first shown, with its fields set.
    panel->SetActive(false);
    engine::GameObject* back = UiRect(w, panel, "Bg", kCanvasSize);
    back->AddComponent<engine::Image>("", kBackdrop);
    if (bg) *bg = back;
    return panel;
}

engine::GameObject* Dialog(engine::World& w, engine::GameObject* panel, engine::Vec2 size, engine::Vec2 pos,
                           bool solid) {
    if (solid) {
        constexpr float kInset = 30;  // inside the frame's rounded corners
        // A 600 by 700 dialog gets a 540 by 640 plate, built first so that the frame draws over
        // it.
        engine::GameObject* plate =
            UiRect(w, panel, "Plate", {size.x - 2 * kInset, size.y - 2 * kInset}, pos);
        plate->AddComponent<engine::Image>("", kPlate);
    }
    engine::GameObject* d = UiRect(w, panel, "Dialog", size, pos);
    d->AddComponent<engine::Image>("panel");
    return d;
}

}  // namespace game
