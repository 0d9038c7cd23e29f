/*
 * Runs a play session: it keeps the counters and weapon level, and turns state requests into
 * panels, time scale and loader calls. SetDefault zeroes the counters and fills them from the
 * configuration, then posts a weapon bonus that the listener from Awake handles. A classic win is
 * a sequence, StartWin to ShowWin to FinishWin, guarded by a running flag and a generation number
 * so that a late callback cannot open the panel. Disabling the object cancels that sequence.
 */
#include "session/GamePlayManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/TweenManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "level/LevelLoader.h"
#include "level/LevelState.h"
#include "level/LoadingManager.h"
#include "player/PlayerController.h"
#include "session/GamePlay.h"
#include "session/HudPips.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/Extensions.h"
#include "shell/GameManager.h"
#include "shell/SavedKeys.h"
#include "shell/Translations.h"

namespace game {
namespace {

// The wait comes before the flight, so the panel opens about 9 s after the request with a boss and
// 4 s without.
constexpr float kWinWaitBoss = 7.f;
constexpr float kWinWaitNoBoss = 2.f;
constexpr float kWinFlight = 2.f;

bool IsOrdinaryKind(TypeBullet t) {
    return t == TypeBullet::Bullet1 || t == TypeBullet::Bullet2 || t == TypeBullet::Bullet3;
}

}  // namespace

void GamePlayManager::Awake() {
    SetInstanceIn(world(), this);
    SetInstanceIn<PlaySession>(world(), this);
    RegisterListener(this, EventID::Bullet, [this](const engine::Value& v) {
        const auto kind = v.kind();
        const int32_t t = v.AsInt();
        // The range is checked before the cast, so a stray number never becomes a weapon kind.
        // None, the upper bound, is itself let through.
        if ((kind != engine::Value::Kind::Enum && kind != engine::Value::Kind::Int) || t < 0 ||
            t > static_cast<int32_t>(TypeBullet::None)) {
            engine::LogWarn("weapon bonus without a weapon kind ignored");
            return;
        }
        OnWeaponBonus(static_cast<TypeBullet>(t));
    });
}

// Showing the screen starts the counters afresh. The time scale is put back to 1 because an open
// panel may have left it at 0.
void GamePlayManager::OnEnable() {
    SetDefault();
    if (showBanner) showBanner();
    if (GamePlay* gp = gamePlay.get()) gp->gameObject().SetActive(true);
    Hide(panelPause.get());
    world().SetTimeScale(1);
}

void GamePlayManager::OnDisable() {
    if (hideBanner) hideBanner();
    if (GamePlay* gp = gamePlay.get()) gp->gameObject().SetActive(false);
    // The win routine stops with the object; its pending flight must not open the panel.
    winRunning_ = false;
    ++winGeneration_;
}

void GamePlayManager::OnDestroy() {
    ClearInstanceIn(world(), this);
    ClearInstanceIn<PlaySession>(world(), this);
}

void GamePlayManager::Update() {
    if (Session::Of(world()).state != StateGame::PLAY) return;
    // The ship's first frame moves the session to PLAY while the loading screen is still up.
    if (const GamePlay* gp = gamePlay.get(); gp && gp->IsLoadingShown()) {
        loadingSeen_ = true;
        return;
    }
    // True only on the first PLAY frame after the loading screen. A focus loss during loading was
    // passed over by the early return above, so the current focus is checked once here; later
    // frames react only to the moment focus is lost.
    const bool loaded = std::exchange(loadingSeen_, false);
    const engine::Input* in = engine::Input::Get(world());
    if (in && (in->FocusLostThisFrame() || (loaded && !in->hasFocus()))) ChangeState(StateGame::PAUSE);
}

// The state is stored after the switch, so the work in each case runs while the old state is still
// in force. States without a case of their own, such as PLAY, are just stored.
void GamePlayManager::ChangeState(StateGame param) {
    switch (param) {
        case StateGame::LOADING:
            SetDefault();
            if (LevelLoader* loader = Loader()) loader->ResetData();
            Hide(panelPause.get());
            Hide(panelGameOver.get());
            Hide(panelComplete.get());
            world().SetTimeScale(1);
            break;
        case StateGame::PAUSE:
            Show(panelPause.get(), 0);
            break;
        case StateGame::NEXTLEVEL:
            if (GameManager::Instance(world()).isEndless) {
                if (LevelLoader* loader = Loader()) loader->NextMap();
            } else {
                // The state becomes NEXTLEVEL later, when ShowWin has finished its wait.
                StartWin();
            }
            return;  // the state is left as it is
        case StateGame::GAMEOVER:
            Show(panelGameOver.get(), 0);
            break;
        default:
            break;
    }
    Session::Of(world()).state = param;
}

void GamePlayManager::SetDefault() {
    GameManager& gm = GameManager::Instance(world());
    if (engine::Text* t = txtMap.get()) t->SetEnabled(!gm.isEndless);
    if (engine::Text* t = txtRule.get())
        t->SetText(Tr(world(), ReadKey(world(), keys::RelaxedHearts) == 1 ? "hud.relaxed" : "hud.strict"));
    const GameConfig& cfg = gm.config;
    // Each counter is zeroed and the starting value added, so the same call sets both the number
    // and its display.
    health = 0;
    heartsLost = 0;
    AddToCounter(txtHealth.get(), health, cfg.Health, "");
    bullet = 0;
    AddToCounter(txtBullet.get(), bullet, 0, "");
    RefreshBullet();
    mana = 0;
    AddToCounter(txtMana.get(), mana, cfg.Mana, "");
    RefreshMana();
    rocket = 0;
    AddToCounter(txtRocket.get(), rocket, cfg.Rocket, "");
    score = 0;
    AddToCounter(txtScore.get(), score, 0, Tr(world(), "hud.score"));
    map = 0;
    AddToCounter(txtMap.get(), map, gm.level, Tr(world(), "hud.map"));
    // Must follow the zeroing of bullet: at level 0 a bonus sets level 1, whereas a leftover level
    // 4 with Bullet1 would rise to 5.
    PostEvent(this, EventID::Bullet, TypeBullet::Bullet1);
    if (PlayerController* ship = PlayerController::In(world())) {
        ship->OnInit();
    } else {
        ChangeState(StateGame::PLAY);  // no ship (tools): play runs at once
    }
}

// A loss that would take health below zero leaves health as it is, but still counts in heartsLost:
// at health 0, a value of -1 adds one lost heart and health stays 0.
void GamePlayManager::AddHealth(int32_t value) {
    if (value < 0) heartsLost -= value;
    AddToCounter(txtHealth.get(), health, AddSaturated(health, value) < 0 ? 0 : value, "");
}

// The level does not drop below 1: at level 2, a value of -5 sets 1 and adds nothing more.
void GamePlayManager::AddBullet(int32_t value) {
    if (bullet + value < 1) {
        bullet = 1;
        value = 0;
    }
    AddToCounter(txtBullet.get(), bullet, value, "");
    RefreshBullet();
}

// What exceeds a full bar carries over. With mana 23 and a value of 5, the sum 28 reaches 25, so a
// rocket is added, mana becomes -2 for a moment, and adding 5 leaves 3.
void GamePlayManager::AddMana(int32_t value) {
    if (mana + value >= kManaPerRocket) {
        AddRocket(1);
        mana -= kManaPerRocket;
    }
    AddToCounter(txtMana.get(), mana, value, "");
    RefreshMana();
}

void GamePlayManager::AddRocket(int32_t value) {
    AddToCounter(txtRocket.get(), rocket, value, "");
}

void GamePlayManager::AddScore(int32_t value) {
    AddToCounter(txtScore.get(), score, value, Tr(world(), "hud.score"));
}

// At level 0 whatever is caught only brings the level to 1. Above that, BulletAll or the kind in
// use adds a level, and another ordinary kind switches the weapon but keeps the level: at level 3
// with Bullet1, catching Bullet2 gives Bullet2 at level 3. The comparison needs the old kind, so
// typeBullet is set after it.
void GamePlayManager::OnWeaponBonus(TypeBullet t) {
    PlayerController* ship = PlayerController::In(world());
    if (bullet <= 0) {
        bullet = 1;
    } else if (t == TypeBullet::BulletAll || t == typeBullet) {
        bullet += 1;
    } else if (t == TypeBullet::Power) {
        if (ship) ship->isMaxBullet = true;
    }
    if (IsOrdinaryKind(t)) typeBullet = t;
    if (ship) ship->SetBullet();
    AddToCounter(txtBullet.get(), bullet, 0, "");
    RefreshBullet();
}

void GamePlayManager::ClickPause(engine::GameObject* button) {
    // A handle, not a plain pointer, since the session may be gone by the time the click action
    // runs.
    engine::Handle<GamePlayManager> self(this);
    Click(button, [self] {
        if (GamePlayManager* s = self.get()) s->ChangeState(StateGame::PAUSE);
    });
}

// The flag is taken back if the routine does not start; otherwise later requests would be ignored.
// The generation goes up first so that ShowWin picks up the new number.
void GamePlayManager::StartWin() {
    if (winRunning_) {
        engine::LogInfo("level complete asked again while the win sequence runs: ignored");
        return;
    }
    if (!gameObject().activeInHierarchy()) return;
    winRunning_ = true;
    ++winGeneration_;
    if (!StartRoutine(ShowWin())) winRunning_ = false;
}

engine::Routine GamePlayManager::ShowWin() {
    const uint32_t generation = winGeneration_;
    co_await engine::WaitSeconds(LevelState::Of(world()).idBoss != -1 ? kWinWaitBoss : kWinWaitNoBoss);
    Session::Of(world()).state = StateGame::NEXTLEVEL;
    engine::Handle<GamePlayManager> self(this);
    auto done = [self, generation] {
        if (GamePlayManager* s = self.get()) s->FinishWin(generation);
    };
    engine::TweenManager& tweens = world().tweens();
    if (PlayerController* ship = PlayerController::In(world())) {
        tweens.Move(&ship->gameObject(), {0, 0, 0}, kWinFlight).OnComplete(done);
    } else {
        // Without a ship a plain delay of the same length stands in for the flight, so the panel
        // still opens.
        tweens.Delay(&gameObject(), kWinFlight, done);
    }
}

// The flag alone is not enough. If a win starts as generation 4, hiding the session makes it 5 and
// a new win 6; the old flight's callback then finds the flag set but carries 4, and is turned
// away.
void GamePlayManager::FinishWin(uint32_t generation) {
    if (!winRunning_ || generation != winGeneration_) return;
    winRunning_ = false;
    Show(panelComplete.get(), 0);
}

void GamePlayManager::RefreshBullet() {
    if (HudPips* p = pipsBullet.get()) p->SetCount(bullet);
}

void GamePlayManager::RefreshMana() {
    if (HudPips* p = pipsMana.get()) {
        const int32_t pips = static_cast<int32_t>(p->gameObject().childCount());
        // Whole-number division rounds down, so the row is full only at a full bar: with 5 pips,
        // mana 10 lights 2 and mana 24 lights 4.
        p->SetCount(pips > 0 ? mana * pips / kManaPerRocket : 0);
    }
}

// Gives nullptr when the field, its loading manager or the loader is absent, so callers must check
// the result.
LevelLoader* GamePlayManager::Loader() const {
    const GamePlay* gp = gamePlay.get() ? gamePlay.get() : GamePlay::In(world());
    if (!gp) return nullptr;
    LoadingManager* lm = gp->loadingManager.get();
    return lm ? lm->loadMap.get() : nullptr;
}

}  // namespace game
