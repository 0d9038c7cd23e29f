/*
 * Settles a won level when its panel opens, then turns presses and keys into the way out of it.
 * OnEnable does the settling: it stores the scores, pays the reward, unlocks the next level and
 * sets the stars, so each activation pays again. Update maps keys onto the Click methods, which
 * hand their work to ClickWhileOpen or ClickHideAndGo. The level number and the coins are kept by
 * GameManager, the score and the lost hearts by GamePlayManager.
 */
#include "session/PanelComplete.h"

#include <string>

#include "engine/core/World.h"
#include "level/Campaign.h"
#include "level/LevelLoader.h"
#include "level/LoadingManager.h"
#include "player/PlayerController.h"
#include "session/GamePlay.h"
#include "session/GamePlayManager.h"
#include "session/PanelScores.h"
#include "shell/Extensions.h"
#include "shell/GameManager.h"
#include "shell/PanelClick.h"
#include "shell/PanelKeys.h"
#include "shell/SavedKeys.h"

namespace game {
namespace {

constexpr engine::Color kStarLit{1, 1, 1, 1};
constexpr engine::Color kStarDim{0.22f, 0.24f, 0.38f, 0.85f};

LevelLoader* CurrentLoader(engine::World& w) {
    GamePlayManager* s = GamePlayManager::In(w);
    return s ? s->Loader() : nullptr;
}

}  // namespace

int32_t PanelComplete::LevelCount() const {
    return levelCount ? levelCount() : Campaign::Of(world()).LevelCount();
}

void PanelComplete::OnEnable() {
    openFrame_ = world().frameCount();
    // The last level's dead next button belongs to that opening only.
    if (engine::Button* next = btnNext.get()) next->SetInteractable(true);
    if (showInterstitial && world().RandomInt(0, 3) == 0) showInterstitial();

    const GamePlayManager* s = GamePlayManager::In(world());
    const int32_t score = s ? s->score : 0;
    // High score, reward and unlock land together or not at all.
    engine::KeyValueWriteGroup group(SavedStore(world()));
    ShowSessionScore(txtScore.get());
    // Written before ShowHighScore runs, because that reads the saved key back.
    WriteKey(world(), keys::High, score);
    ShowHighScore(txtHighScore.get());
    // The level's own best, shown on the level map.
    engine::KeyValueStore& store = SavedStore(world());
    const std::string best = Campaign::Of(world()).BestKey(GameManager::Instance(world()).level);
    // The HasKey test lets a first clear with score 0 be stored, which comparing with the default
    // 0 alone would miss.
    if (!store.HasKey(best) || score > store.GetInt(best, 0)) store.SetInt(best, score);

    // Integer division: 1251 points pay 625 coins.
    reward_ = score / 2;
    GameManager::Instance(world()).ChangeCoin(reward_);
    if (engine::Text* t = txtCoin.get()) t->SetText("Coin: " + std::to_string(reward_));

    UnlockNextLevel();
    ShowStars(StarsFor(s ? s->heartsLost : 0));
}

int32_t PanelComplete::StarsFor(int32_t heartsLost) {
    return heartsLost <= 0 ? 3 : heartsLost == 1 ? 2 : 1;
}

void PanelComplete::ShowStars(int32_t lit) {
    // With lit at 2, stars 0 and 1 are bright and star 2 is dimmed; an empty handle is skipped but
    // keeps its place.
    for (size_t i = 0; i < imgStars.size(); ++i)
        if (engine::Image* star = imgStars[i].get())
            star->SetColor(static_cast<int32_t>(i) < lit ? kStarLit : kStarDim);
}

void PanelComplete::OnDisable() {
    // The flag is still set when a parent was switched off instead of the panel. Clearing it keeps
    // the panel from opening, and paying, again when the screen returns.
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

void PanelComplete::UnlockNextLevel() {
    if (setNextLevel) {
        setNextLevel();
        return;
    }
    const int32_t next = GameManager::Instance(world()).level + 1;
    WriteKey(world(), Campaign::Of(world()).MaxKey(), next);
}

void PanelComplete::Update() {
    const engine::Input* in = PanelInput(*this, openFrame_);
    if (!in) return;
    using engine::Key;
    if (AnyKeyDown(*in, Key::N)) {
        // The key respects the button's lock, so after Next has gone dead on the last level N does
        // nothing either.
        if (btnNext && btnNext->interactable()) ClickNext(ObjectOf(btnNext));
    } else if (AnyKeyDown(*in, Key::R)) {
        ClickRestart(ObjectOf(btnRestart));
    } else if (AnyKeyDown(*in, Key::H, Key::Escape)) {
        ClickHome(ObjectOf(btnHome));
    }
}

void PanelComplete::ClickHome(engine::GameObject* button) {
    ClickHideAndGo(*this, button, Scene::HOME);
}

void PanelComplete::ClickNext(engine::GameObject* button) {
    // The callback receives only the panel, so the button travels along as a handle, which is
    // tested again before use.
    engine::Handle<engine::GameObject> pressed(button);
    ClickWhileOpen(*this, button, [pressed](PanelComplete& p) {
        GameManager& gm = GameManager::Instance(p.world());
        // With 30 levels, Next on level 30 stops here and the panel stays open; on level 29 it
        // goes on to 30.
        if (gm.level == p.LevelCount()) {
            if (engine::GameObject* b = pressed.get()) {
                if (auto* button = b->GetComponent<engine::Button>()) button->SetInteractable(false);
            }
            return;
        }
        Hide(&p);
        gm.level += 1;
        // Saved as the chosen level too: the map opens on it, pulsing.
        WriteKey(p.world(), Campaign::Of(p.world()).LevelKey(), gm.level);
        gm.ChangeState(Scene::SELECTLEVEL);
    });
}

void PanelComplete::ClickRestart(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](PanelComplete& p) {
        Hide(&p);
        // The stars are worked out from this counter, so without the reset a replay would still
        // pay for hearts lost in the earlier try.
        if (GamePlayManager* s = GamePlayManager::In(p.world())) s->heartsLost = 0;
        if (LevelLoader* loader = CurrentLoader(p.world())) {
            loader->ResetData();
            loader->Init();
        }
        if (PlayerController* ship = PlayerController::In(p.world())) ship->OnInit();
    });
}

}  // namespace game
