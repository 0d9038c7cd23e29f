#include "session/PanelPause.h"

#include "session/GamePlayManager.h"
#include "session/PanelCheckBoxes.h"
#include "session/PanelKeys.h"
#include "shell/Extensions.h"
#include "shell/GameManager.h"

namespace game {
void PanelPause::OnEnable() {
    openFrame_ = world().frameCount();
    ShowChecks(checkSound.get(), checkMusic.get());
}

void PanelPause::OnDisable() {
    // The gameplay screen went away under the panel: it stays closed when the screen comes back.
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

void PanelPause::Update() {
    const engine::Input* in = PanelInput(*this, openFrame_);
    if (!in) return;
    using engine::Key;
    if (AnyKeyDown(*in, Key::Escape, Key::P, Key::Enter)) {
        ClickResume(ObjectOf(btnResume));
    } else if (AnyKeyDown(*in, Key::R)) {
        ClickAgain(ObjectOf(btnAgain));
    } else if (AnyKeyDown(*in, Key::H)) {
        ClickMenu(ObjectOf(btnMenu));
    } else if (AnyKeyDown(*in, Key::S)) {
        ClickSound(ObjectOf(checkSound));
    } else if (AnyKeyDown(*in, Key::M)) {
        ClickMusic(ObjectOf(checkMusic));
    }
}

void PanelPause::ClickResume(engine::GameObject* button) {
    engine::Handle<PanelPause> self(this);
    Click(button, [self] {
        PanelPause* p = self.get();
        if (!p || !p->gameObject().activeInHierarchy()) return;  // a second press during the pulse
        Hide(p);
        GamePlayManager::state = StateGame::PLAY;
    });
}

void PanelPause::ClickAgain(engine::GameObject* button) {
    engine::Handle<PanelPause> self(this);
    Click(button, [self] {
        PanelPause* p = self.get();
        if (!p || !p->gameObject().activeInHierarchy()) return;
        Hide(p);
        GameManager::Instance().ChangeState(Scene::GAMEPLAY);
    });
}

void PanelPause::ClickMenu(engine::GameObject* button) {
    engine::Handle<PanelPause> self(this);
    Click(button, [self] {
        PanelPause* p = self.get();
        if (!p || !p->gameObject().activeInHierarchy()) return;
        Hide(p);
        GameManager::Instance().ChangeState(Scene::HOME);
    });
}

void PanelPause::ClickSound(engine::GameObject* button) {
    GameManager::Instance().ChangeSound(CheckOf(button));
}

void PanelPause::ClickMusic(engine::GameObject* button) {
    GameManager::Instance().ChangeMusic(CheckOf(button));
}

}  // namespace game
