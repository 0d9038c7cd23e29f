/*
 * Shows the final scores and hands the player on to home, a restart or the continue offer. The
 * offer opens while this panel stays active, so Update leaves the keys alone until the offer is
 * closed.
 */
#include "session/PanelGameOver.h"

#include "session/PanelMoreLive.h"
#include "session/PanelScores.h"
#include "shell/Extensions.h"
#include "shell/PanelClick.h"
#include "shell/PanelKeys.h"

namespace game {

void PanelGameOver::OnEnable() {
    openFrame_ = world().frameCount();
    if (showInterstitial) showInterstitial();
    ShowSessionScore(txtScore.get());
    ShowHighScore(txtHighScore.get());
}

void PanelGameOver::OnDisable() {
    if (gameObject().activeSelf()) {
        gameObject().SetActive(false);
        // The offer is switched separately, so it has to be closed here too or it could come back
        // without this panel.
        if (PanelMoreLive* m = moreLive.get()) m->gameObject().SetActive(false);
    }
}

// An offer closed in frame 120 still blocks the keys in frame 120 and frees them in 121. Otherwise
// the Escape that closed it could also send the player home, if this Update ran after the offer's.
void PanelGameOver::Update() {
    // Keys belong to the continue offer while it is open, and in the frame it closes.
    if (const PanelMoreLive* m = moreLive.get();
        m && (m->gameObject().activeInHierarchy() || m->closedFrame() >= world().frameCount()))
        return;
    const engine::Input* in = PanelInput(*this, openFrame_);
    if (!in) return;
    using engine::Key;
    if (AnyKeyDown(*in, Key::C)) {
        ClickContinues(ObjectOf(btnContinues));
    } else if (AnyKeyDown(*in, Key::R)) {
        ClickRestart(ObjectOf(btnRestart));
    } else if (AnyKeyDown(*in, Key::H, Key::Escape)) {
        ClickHome(ObjectOf(btnHome));
    }
}

void PanelGameOver::ClickHome(engine::GameObject* button) {
    ClickHideAndGo(*this, button, Scene::HOME);
}

void PanelGameOver::ClickContinues(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](PanelGameOver& p) {
        if (PanelMoreLive* m = p.moreLive.get()) m->ShowPanel();
    });
}

void PanelGameOver::ClickRestart(engine::GameObject* button) {
    ClickHideAndGo(*this, button, Scene::GAMEPLAY);
}

}  // namespace game
