/*
 * Offers a continue for coins or a video and carries it out. ShowPanel activates the offer and
 * refreshes its buttons and lines; Update then keeps the video button current and reads the keys.
 * Both ways to pay end in MoreLive, which closes the two panels and gets play going again: the
 * coin way passes through Continues to charge first, the video way arrives from its callback. Home
 * and restart share LeaveTo.
 */
#include "session/PanelMoreLive.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "player/PlayerController.h"
#include "session/GamePlayManager.h"
#include "session/PanelGameOver.h"
#include "shell/Extensions.h"
#include "shell/GameManager.h"
#include "shell/PanelClick.h"
#include "shell/PanelKeys.h"
#include "shell/SavedKeys.h"
#include "shell/Translations.h"

namespace game {
namespace {

constexpr const char* kButtonSprite = "button";
constexpr const char* kButtonDisabledSprite = "button_disabled";

// Changes the sprite together with the flag, so a button that cannot be pressed also looks that
// way. A null button is ignored.
void SetLive(engine::Button* b, bool on) {
    if (!b) return;
    b->SetInteractable(on);
    if (auto* img = b->gameObject().GetComponent<engine::Image>())
        img->SetSprite(on ? kButtonSprite : kButtonDisabledSprite);
}

}  // namespace

void PanelMoreLive::OnEnable() {
    openFrame_ = world().frameCount();
}

void PanelMoreLive::OnDisable() {
    // PanelGameOver compares this with the current frame before it reads its own keys.
    closedFrame_ = world().frameCount();
}

void PanelMoreLive::ShowPanel() {
    gameObject().SetActive(true);
    const int32_t coin = GameManager::Instance(world()).coin;
    SetLive(btnBuyCoin.get(), coin >= kPrice);
    if (engine::Text* t = txtPurse.get()) t->SetText(TrFormat(world(), "score.coin", {std::to_string(coin)}));
    if (engine::Text* t = txtMissing.get()) {
        // With 499 coins one is missing and the singular wording is used; with 620 the result is
        // -120 and the line is cleared.
        const int32_t missing = kPrice - coin;
        t->SetText(missing > 0 ? TrFormat(world(), missing == 1 ? "coins.needOne" : "coins.needMany",
                                          {std::to_string(missing)})
                               : std::string());
    }
    // ShowVideoState returns early when the state has not changed, so the stored state is set to
    // the opposite to force a refresh at each opening.
    videoLive_ = !VideoLive();
    ShowVideoState();
    // No video to offer: say so, and ask for one again.
    if (!VideoLive() && retryVideo) retryVideo();
}

bool PanelMoreLive::VideoLive() const {
    // The order matters: an unset videoReady ends the chain before it would be called.
    return showRewardedVideo && videoReady && videoReady();
}

// Without a loaded video the button stays visible but dimmed: pressing it does nothing.
void PanelMoreLive::ShowVideoState() {
    const bool live = VideoLive();
    if (live == videoLive_) return;
    videoLive_ = live;
    SetLive(btnShowVideo.get(), live);
    if (engine::Text* t = txtVideo.get()) t->SetText(live ? "" : Tr(world(), "continue.noVideo"));
}

void PanelMoreLive::Update() {
    ShowVideoState();  // a video may finish loading while the offer is open
    const engine::Input* in = PanelInput(*this, openFrame_);
    if (!in) return;
    using engine::Key;
    if (AnyKeyDown(*in, Key::C)) {
        if (btnBuyCoin && btnBuyCoin->interactable()) ClickBuyCoin(ObjectOf(btnBuyCoin));
    } else if (AnyKeyDown(*in, Key::R)) {
        ClickRestart(ObjectOf(btnRestart));
    } else if (AnyKeyDown(*in, Key::H)) {
        ClickHome(ObjectOf(btnHome));
    } else if (AnyKeyDown(*in, Key::Escape)) {
        gameObject().SetActive(false);
    }
}

void PanelMoreLive::OnPointerClick(const engine::PointerEventData& e) {
    engine::GameObject* bg = goBg.get();
    // Only the topmost hit counts, so a tap on something lying over the background does not close
    // the offer.
    if (bg && engine::Canvas::RaycastTopmost(world(), e.position) == bg) gameObject().SetActive(false);
}

void PanelMoreLive::ClickBuyCoin(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](PanelMoreLive& p) {
        if (GameManager::Instance(p.world()).coin >= kPrice)
            p.Continues();  // still affordable after the pulse
    });
}

void PanelMoreLive::ClickShowVideo(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](PanelMoreLive& p) {
        if (!p.showRewardedVideo) return;
        // The answer comes later, when the panel may be gone or closed. The callback therefore
        // holds a handle and continues only if the panel still exists, is still showing and the
        // reward was earned.
        engine::Handle<PanelMoreLive> self(&p);
        p.showRewardedVideo([self](bool rewarded) {
            PanelMoreLive* q = self.get();
            if (q && rewarded && q->gameObject().activeInHierarchy()) q->MoreLive();
        });
    });
}

void PanelMoreLive::ClickHome(engine::GameObject* button) {
    LeaveTo(button, Scene::HOME);
}

void PanelMoreLive::ClickRestart(engine::GameObject* button) {
    LeaveTo(button, Scene::GAMEPLAY);
}

void PanelMoreLive::LeaveTo(engine::GameObject* button, Scene scene) {
    ClickWhileOpen(*this, button, [scene](PanelMoreLive& p) {
        Hide(&p);
        // The game-over panel is still open under the offer, so both must be hidden before the
        // screen changes.
        Hide(p.panelGameOver.get());
        GameManager::Instance(p.world()).ChangeState(scene);
    });
}

void PanelMoreLive::Continues() {
    // There is no price check here: a caller must first make sure the purse holds 500 coins, as
    // ClickBuyCoin does.
    GameManager::Instance(world()).ChangeCoin(-kPrice);
    MoreLive();
}

void PanelMoreLive::MoreLive() {
    gameObject().SetActive(false);
    Hide(panelGameOver.get());
    if (GamePlayManager* s = GamePlayManager::In(world())) {
        s->AddBullet(GameManager::Instance(world()).isEndless ? -3 : 0);
        // Under the relaxed rule the hearts ran out: a continue gives one back.
        if (ReadKey(world(), keys::RelaxedHearts) == 1) s->AddHealth(1);
    }
    // With a ship, its OnInit brings play back; without one the session is put into PLAY directly,
    // so that the run does not stay stopped.
    if (PlayerController* ship = PlayerController::In(world())) {
        ship->OnInit();
    } else if (GamePlayManager* s = GamePlayManager::In(world())) {
        s->ChangeState(StateGame::PLAY);
    }
}

}  // namespace game
