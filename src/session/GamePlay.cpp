/*
 * Marks the spots of a wave, shows its banner and clears the field after a boss. Markers and
 * banner each start a routine that first waits for the loading screen to go, so their time on
 * screen is not spent behind it. The routines hold handles and look them up again after a wait,
 * because a marker or text may be gone by then. Optional scene references are checked at each use,
 * so a field without a banner or shot pool still works.
 */
#include "session/GamePlay.h"

#include <cctype>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/UpperCase.h"
#include "engine/core/World.h"
#include "level/FallingItem.h"
#include "level/ItemSpawner.h"
#include "level/LevelLoader.h"
#include "level/LevelState.h"
#include "level/LoadingManager.h"
#include "session/GamePlayManager.h"
#include "shell/GameManager.h"
#include "shell/Translations.h"

namespace game {
namespace {

std::string Upper(std::string_view s) {
    return engine::UpperCase(s);
}

// Kinds that stay on the field after a boss: the player may still catch them.
bool KeptAfterBoss(TypeItem t) {
    return t == TypeItem::BonusBullet || IsFoodOrCoin(t);
}

}  // namespace

// Registers under both its own type and PlayField, so callers can find it either way. This comes
// before the LOADING request because that request looks up the level loader, and a session whose
// own field handle is unset finds it through this registration. The object then hides, and the
// session's OnEnable shows it again.
void GamePlay::Awake() {
    SetInstanceIn(world(), this);
    SetInstanceIn<PlayField>(world(), this);
    gameObject().SetActive(false);
    GamePlayManager* session = gamePlayManager.get() ? gamePlayManager.get() : GamePlayManager::In(world());
    if (session) session->ChangeState(StateGame::LOADING);
}

void GamePlay::OnDestroy() {
    ClearInstanceIn(world(), this);
    ClearInstanceIn<PlayField>(world(), this);
}

// With no loading manager set this is false, so waiting routines go on without delay.
bool GamePlay::IsLoadingShown() const {
    const LoadingManager* lm = loadingManager.get();
    return lm && lm->gameObject().activeSelf();
}

void GamePlay::SetSafe(std::span<const engine::Vec3> prPos) {
    PlaceMarkers(trnsSafe.get(), imgSafe, prPos);
}

void GamePlay::SetUnSafe(std::span<const engine::Vec3> prPos) {
    PlaceMarkers(trnsUnSafe.get(), imgUnSafe, prPos);
}

// Position i uses child i of the parent, and a clone is made only past the existing children: with
// 3 children and 5 positions, 0 to 2 are moved and 3 and 4 are cloned. A failed clone ends the
// call, while a child without an image is skipped and the rest go on.
void GamePlay::PlaceMarkers(engine::GameObject* parent, const engine::Prefab& tmpl,
                            std::span<const engine::Vec3> prPos) {
    if (!parent) {
        engine::LogWarn("play field: no marker parent");
        return;
    }
    const size_t n = parent->childCount();
    for (size_t i = 0; i < prPos.size(); ++i) {
        engine::GameObject* marker = nullptr;
        if (i < n) {
            marker = parent->GetChild(i);
        } else {
            marker = world().Instantiate(tmpl, parent);
            if (!marker) return;
            marker->SetLocalScale(1.f);
        }
        auto* img = marker->GetComponent<engine::Image>();
        if (!img) {
            engine::LogWarn("play field: marker '{}' has no image", marker->name());
            continue;
        }
        marker->SetPosition(prPos[i]);
        img->SetEnabled(true);
        StartRoutine(TimeShowSafe(img));
    }
}

engine::Routine GamePlay::TimeShowSafe(engine::Handle<engine::Image> img) {
    co_await engine::WaitUntil([this] { return !IsLoadingShown(); });
    for (int i = 0; i < kBlinkSteps; ++i) {
        // Even steps show the marker and odd ones hide it, so it is lit on steps 0, 2, 4, 6 and 8,
        // for 0.3 s each.
        if (engine::Image* m = img.get()) m->SetEnabled(i % 2 == 0);
        co_await engine::WaitSeconds(kBlinkStep);
    }
    // Ends hidden even if kBlinkSteps is changed to an odd number, where the last step would leave
    // the marker lit.
    if (engine::Image* m = img.get()) m->SetEnabled(false);
}

void GamePlay::SetInfoWave(std::string_view value, int32_t wave) {
    // The endless mode hides the wave counter: the ribbon carries the wave's title instead, and
    // a ribbon with nothing to say is not shown.
    const bool endless = GameManager::Instance(world()).isEndless;
    // A title the language files know is shown in the language; a level pack's own stays as written.
    const Translations& tr = Translations::Of(world());
    const std::string key = "wave." + std::string(value);
    const std::string title = Upper(tr.Has(key) ? std::string_view(tr.Get(key)) : value);
    if (engine::Text* info = txtInfo.get())
        info->SetText(
            endless ? title
                    : Upper(tr.Format("hud.wave", {std::to_string(wave),
                                                   std::to_string(LevelState::Of(world()).countWave)})));
    if (engine::Text* below = txtWave.get()) below->SetText(endless ? std::string() : title);
    // The backdrop follows the upper text alone, so it also stays off when no such text is set in
    // the scene.
    const engine::Text* info = txtInfo.get();
    if (engine::Image* back = imgBanner.get()) back->SetEnabled(info && !info->text().empty());
    // A banner still counting down would clear this one early.
    StopRoutine(infoRoutine_);
    infoRoutine_ = StartRoutine(ShowInfo());
}

engine::Routine GamePlay::ShowInfo() {
    co_await engine::WaitUntil([this] { return !IsLoadingShown(); });
    co_await engine::WaitSeconds(kInfoSeconds);
    if (engine::Text* info = txtInfo.get()) info->SetText("");
    if (engine::Text* title = txtWave.get()) title->SetText("");
    if (engine::Image* back = imgBanner.get()) back->SetEnabled(false);
}

// Gathers the falling items first and hides them afterwards. Without a spawner or item root the
// list stays empty, but boss shots are still cleared on a boss wave. Objects are deactivated, not
// destroyed.
void GamePlay::DisableItemEnemy() {
    items_.clear();
    ItemSpawner* spawner = ItemSpawner::Current(world());
    if (engine::GameObject* root = spawner ? spawner->ItemRoot() : nullptr)
        root->GetComponentsInChildren<FallingItem>(items_, true);
    if (LevelState::Of(world()).isWaveBoss()) {
        if (engine::GameObject* pool = shotPool.get())
            for (size_t i = 0; i < pool->childCount(); ++i) pool->GetChild(i)->SetActive(false);
    }
    for (FallingItem* item : items_) {
        if (KeptAfterBoss(item->ItemType())) continue;
        item->ItemObject().SetActive(false);
    }
    // Drops the pointers at once, since the items may not outlive this call; the vector is a
    // member so that its storage can be reused.
    items_.clear();
}

}  // namespace game
