#include "session/PanelSetting.h"

#include "session/PanelCheckBoxes.h"
#include "session/PanelClick.h"
#include "session/PanelKeys.h"
#include "shell/Extensions.h"
#include "shell/GameManager.h"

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
    } else if (AnyKeyDown(*in, Key::S)) {
        ClickSound(ObjectOf(checkSound));
    } else if (AnyKeyDown(*in, Key::M)) {
        ClickMusic(ObjectOf(checkMusic));
    }
}

void PanelSetting::ClickSound(engine::GameObject* button) {
    GameManager::Instance().ChangeSound(CheckOf(button));
}

void PanelSetting::ClickMusic(engine::GameObject* button) {
    GameManager::Instance().ChangeMusic(CheckOf(button));
}

void PanelSetting::ClickExit(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](PanelSetting& p) { Hide(&p); });
}

}  // namespace game
