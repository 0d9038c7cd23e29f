/*
 * Runs the pause panel. Resume, replay and home go through the click helpers and close it, while
 * the sound and music switches flip directly and leave it open. Resuming sets the session state
 * itself, whereas replay and home are scene changes.
 */
#include "session/PanelPause.h"

#include "menus/PanelCheckBoxes.h"
#include "session/GamePlayManager.h"
#include "shell/Extensions.h"
#include "shell/PanelClick.h"
#include "shell/PanelKeys.h"
#include "shell/Session.h"

namespace game {
void PanelPause::OnEnable() {
    openFrame_ = world().frameCount();
    ShowChecks(world(), checkSound.get(), checkMusic.get());
}

void PanelPause::OnDisable() {
    // The gameplay screen went away under the panel: it stays closed when the screen comes back.
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

void PanelPause::Update() {
    const engine::Input* in = PanelInput(*this, openFrame_);
    if (!in) return;
    using engine::Key;
    // One command is taken per frame: Escape or P wins over R, R over H, and the switch keys are
    // read only when none of these is down.
    if (AnyKeyDown(*in, Key::Escape, Key::P)) {
        ClickResume(ObjectOf(btnResume));
    } else if (AnyKeyDown(*in, Key::R)) {
        ClickAgain(ObjectOf(btnAgain));
    } else if (AnyKeyDown(*in, Key::H)) {
        ClickMenu(ObjectOf(btnMenu));
    } else {
        FlipByKey(world(), *in, checkSound, checkMusic);
    }
}

void PanelPause::ClickResume(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](PanelPause& p) {
        // Hide also puts the time scale back to 1; without it the session would be in PLAY with
        // time standing still.
        Hide(&p);
        Session::Of(p.world()).state = StateGame::PLAY;
    });
}

void PanelPause::ClickAgain(engine::GameObject* button) {
    ClickHideAndGo(*this, button, Scene::GAMEPLAY);
}

void PanelPause::ClickMenu(engine::GameObject* button) {
    ClickHideAndGo(*this, button, Scene::HOME);
}

void PanelPause::ClickSound(engine::GameObject* button) {
    FlipSound(world(), button);
}

void PanelPause::ClickMusic(engine::GameObject* button) {
    FlipMusic(world(), button);
}

}  // namespace game
