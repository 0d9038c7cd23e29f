#include "session/PanelSetting.h"

#include "session/PanelCheckBoxes.h"
#include "session/PanelClick.h"
#include "session/PanelKeys.h"
#include "shell/Extensions.h"

namespace game {

void PanelSetting::OnEnable() {
    openFrame_ = world().frameCount();
    ShowChecks(checkSound.get(), checkMusic.get());
}

void PanelSetting::OnDisable() {
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

void PanelSetting::Update() {
    const engine::Input* in = PanelInput(*this, openFrame_);
    if (!in) return;
    using engine::Key;
    if (AnyKeyDown(*in, Key::Escape, Key::Enter)) {
        ClickExit(ObjectOf(btnExit));
    } else {
        FlipByKey(*in, checkSound, checkMusic);
    }
}

void PanelSetting::ClickSound(engine::GameObject* button) {
    FlipSound(button);
}

void PanelSetting::ClickMusic(engine::GameObject* button) {
    FlipMusic(button);
}

void PanelSetting::ClickExit(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](PanelSetting& p) { Hide(&p); });
}

}  // namespace game
