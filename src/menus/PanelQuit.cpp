#include "menus/PanelQuit.h"

#include "engine/core/World.h"
#include "engine/services/SystemServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "shell/Extensions.h"
#include "shell/PanelClick.h"
#include "shell/PanelKeys.h"

namespace game {

void PanelQuit::OnEnable() {
    openFrame_ = world().frameCount();
}

void PanelQuit::Update() {
    const engine::Input* in = PanelInput(*this, openFrame_);
    if (!in) return;
    using engine::Key;
    if (AnyKeyDown(*in, Key::Y)) {
        ClickYes(ObjectOf(btnYes));
    } else if (AnyKeyDown(*in, Key::Escape, Key::N)) {
        ClickNo(ObjectOf(btnNo));
    }
}

void PanelQuit::OnPointerClick(const engine::PointerEventData& e) {
    engine::GameObject* bg = goBg.get();
    // The topmost object under the tap must be the background itself; a tap on the dialog finds
    // something above it and leaves the question open.
    if (bg && engine::Canvas::RaycastTopmost(world(), e.position) == bg) Hide(this);
}

void PanelQuit::ClickYes(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](PanelQuit& p) { engine::SystemServices::Of(p.world()).Quit(); });
}

void PanelQuit::ClickNo(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](PanelQuit& p) { Hide(&p); });
}

}  // namespace game
