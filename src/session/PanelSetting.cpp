/*
 * Runs the settings panel: two switches that flip in place, an exit, and three links carried out
 * by ManagerAds. Exit and the links go through ClickWhileOpen, the switches do not.
 */
#include "session/PanelSetting.h"

#include "menus/ManagerAds.h"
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
    // Without this the panel would show again when a hidden parent screen comes back.
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

void PanelSetting::Update() {
    const engine::Input* in = PanelInput(*this, openFrame_);
    if (!in) return;
    using engine::Key;
    // Enter closes the panel as Escape does, and in that frame no switch key is read.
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

namespace {

// Takes a pointer to a ManagerAds method without parameters, so the three link buttons share one
// null test and one press path.
template <typename F>
void ClickLink(PanelSetting& panel, engine::GameObject* button, F link) {
    ClickWhileOpen(panel, button, [link](PanelSetting&) {
        // The manager is looked up when the callback runs, not when the button is pressed; if
        // there is none, nothing is called.
        if (ManagerAds* ads = ManagerAds::Ins) (ads->*link)();
    });
}

}  // namespace

void PanelSetting::ClickRate(engine::GameObject* button) {
    ClickLink(*this, button, &ManagerAds::RateApp);
}

void PanelSetting::ClickMoreGames(engine::GameObject* button) {
    ClickLink(*this, button, &ManagerAds::MoreGame);
}

void PanelSetting::ClickShare(engine::GameObject* button) {
    ClickLink(*this, button, &ManagerAds::ShareApp);
}

}  // namespace game
