/*
 * Keeps the level map in step with two saved numbers, the chosen level and the highest open one.
 * Awake stores their defaults and wires the buttons; OnEnable then redraws purse, path, looks,
 * highlight and locks from the store, so a change made while the screen was hidden shows at the
 * next opening. A press on a level passes through Click, whose callback saves the level and opens
 * the shop. That callback holds handles and checks them, because the screen or the button may be
 * gone by then.
 */
#include "menus/SelectLevelManager.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TweenManager.h"
#include "engine/core/World.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "level/Campaign.h"
#include "level/GameTexts.h"
#include "level/MapParser.h"
#include "menus/LevelButton.h"
#include "menus/Lines.h"
#include "menus/PanelLeaderboard.h"
#include "menus/PanelShop.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/Extensions.h"
#include "shell/GameManager.h"
#include "shell/OnlineRuns.h"
#include "shell/PanelClick.h"
#include "shell/SavedKeys.h"

namespace game {
namespace {

// The highlight turns slowly round the chosen button.
constexpr float kGlowDegrees = 360;
// At 360 degrees in 6 seconds the highlight turns 60 degrees each second.
constexpr float kGlowSeconds = 6;
// The map's top bar covers this much of the scroll view.
constexpr float kTopBarPixels = 150;

// The number written in a level button's child text; nullopt when it shows none.
std::optional<int32_t> NumberOn(const engine::Button& btn) {
    const engine::Text* t = nullptr;
    if (const auto* lb = btn.gameObject().GetComponent<LevelButton>()) t = lb->txtNumber.get();
    if (!t) {
        if (engine::GameObject* child = btn.gameObject().FindChild("Text"))
            t = child->GetComponent<engine::Text>();
    }
    if (!t) return std::nullopt;
    const std::string& s = t->text();
    int32_t n = 0;
    // The whole text must be one number that fits int32_t: "12" gives 12, while "", "12a" and "
    // 12" give nullopt, as from_chars skips no spaces and `end` must reach the end of the text.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return n;
}

// Whether level `n`'s map ends with a boss; a map that cannot be read has none.
bool EndsWithBoss(engine::World& w, int32_t n) {
    // A missing map is reported by the level itself when it starts.
    const std::optional<std::string> text = Campaign::Of(w).MapText(w, n, /*quiet=*/true);
    if (!text) return false;
    const MapParseResult r = ParseMap(*text);
    return r.ok() && r.map().idBoss >= 0;
}

}  // namespace

void SelectLevelManager::Awake() {
    engine::KeyValueStore& store = SavedStore(world());
    const Campaign& campaign = Campaign::Of(world());
    WriteDefaultIfAbsent(store, campaign.LevelKey());
    WriteDefaultIfAbsent(store, campaign.MaxKey());
    engine::Handle<SelectLevelManager> self(this);
    RegisterListener(this, EventID::Coin, [self](const engine::Value&) {
        if (SelectLevelManager* s = self.get()) ShowCoin(s->txtCoin.get());
    });
    for (size_t i = 0; i < btnLevels.size(); ++i) {
        engine::Button* b = btnLevels[i].get();
        if (!b) continue;
        if (auto* lb = b->gameObject().GetComponent<LevelButton>())
            lb->SetBoss(EndsWithBoss(world(), static_cast<int32_t>(i) + 1));
        engine::Handle<engine::Button> pressed(b);
        b->AddListener([self, pressed] {
            SelectLevelManager* s = self.get();
            engine::Button* btn = pressed.get();
            if (s && btn) s->OnClickButton(btn);
        });
    }
}

void SelectLevelManager::OnEnable() {
    // The listener set in Awake ignores the value, so the 0 only serves to have the purse text
    // drawn.
    PostEvent(this, EventID::Coin, 0);
    Hide(panelShop.get());
    Hide(panelLeaderboard.get());
    if (engine::GameObject* b = btnScores.get()) {
        const OnlineRuns* online = world().GetService<OnlineRuns>();
        b->SetActive(online && online->HasServer() && online->On(world()));
    }
    if (Lines* l = lines.get()) {
        if (l->created())
            l->CheckLines();
        else
            l->CreateLines();
    }
    RefreshLooks();
    // Null when the map has no buttons or the chosen slot is empty; the highlight and the scroll
    // are then left out.
    engine::Button* chosen = ButtonOf(ChosenLevel());
    if (chosen) Highlight(*chosen);
    UnlockButtons();
    if (engine::ScrollView* sv = scroll.get(); sv && chosen) sv->ScrollTo(chosen->gameObject());
}

void SelectLevelManager::Update() {
    engine::FocusNavigator* nav = keys.get();
    engine::Button* focus = nav && nav->ringShown() ? nav->focused() : nullptr;
    // Acts only on a change of focus, so a map scrolled by hand is not pulled back while the focus
    // stays put. A hidden ring counts as no focus, so showing it again on the same button checks
    // the view anew.
    if (focus == lastFocus_.get()) return;
    lastFocus_ = focus;
    engine::ScrollView* sv = scroll.get();
    if (!focus || !sv) return;
    // Scrolled to when the focus leaves the part of the map in view (below the top bar).
    const engine::Rect view = engine::RectTransform::Of(sv->gameObject()).CanvasRect();
    const engine::Rect b = engine::RectTransform::Of(focus->gameObject()).CanvasRect();
    // With the view's top at 0, a button at y 100 is under the 150 pixel bar and is scrolled to;
    // one at 200 is left alone if its lower edge is also in view.
    if (b.y < view.y + kTopBarPixels || b.yMax() > view.yMax()) sv->ScrollTo(focus->gameObject());
}

int32_t SelectLevelManager::ChosenLevel() const {
    // A saved 0 gives 1, and 25 on a map of 20 gives 20. The inner max keeps the upper bound at 1
    // on an empty map, since std::clamp is undefined when the bounds cross.
    return std::clamp(ReadKey(world(), Campaign::Of(world()).LevelKey()), 1, std::max(1, LevelCount()));
}

engine::Button* SelectLevelManager::ButtonOf(int32_t level) const {
    if (level < 1 || level > LevelCount()) return nullptr;
    return btnLevels[static_cast<size_t>(level - 1)].get();
}

void SelectLevelManager::UnlockButtons() {
    const int32_t max = ReadKey(world(), Campaign::Of(world()).MaxKey());
    for (size_t i = 0; i < btnLevels.size(); ++i) {
        if (engine::Button* b = btnLevels[i].get()) b->SetInteractable(static_cast<int32_t>(i) + 1 <= max);
    }
}

void SelectLevelManager::RefreshLooks() {
    const engine::KeyValueStore& store = SavedStore(world());
    const int32_t max = ReadKey(store, Campaign::Of(world()).MaxKey());
    const int32_t chosen = ChosenLevel();
    for (size_t i = 0; i < btnLevels.size(); ++i) {
        engine::Button* b = btnLevels[i].get();
        auto* lb = b ? b->gameObject().GetComponent<LevelButton>() : nullptr;
        if (!lb) continue;
        const int32_t n = static_cast<int32_t>(i) + 1;
        // Locked is tested first, so a chosen level above "max" still looks locked.
        lb->SetLook(n > max       ? LevelButton::Look::Locked
                    : n == chosen ? LevelButton::Look::Chosen
                                  : LevelButton::Look::Open);
        const std::string best = Campaign::Of(world()).BestKey(n);
        // HasKey tells a level with no saved best from one whose best is 0.
        lb->ShowBest(store.HasKey(best) ? std::optional<int32_t>(store.GetInt(best, 0)) : std::nullopt);
    }
}

void SelectLevelManager::Highlight(engine::Button& b) {
    engine::TweenManager& tweens = world().tweens();
    // One pulse at a time: the button that pulsed before rests, and a second showing does not
    // stack a second pulse on the same button.
    if (engine::Button* old = pulsing_.get()) {
        // Killed before the scale is reset, or the running tween would write its own scale over
        // the 1.
        tweens.Kill(&old->gameObject());
        old->gameObject().SetLocalScale(1);
    }
    engine::GameObject* obj = &b.gameObject();
    tweens.Kill(obj);
    obj->SetLocalScale(1);
    if (engine::GameObject* eff = goEff.get()) {
        eff->SetParent(obj, false);
        eff->SetAsFirstSibling();  // over the button's face, under its number
        eff->SetLocalPosition({0, 0, 0});
        eff->SetActive(true);
        // The endless turn belongs to the highlight, not to the button it sits on, so it is
        // started only if none runs; otherwise each call would add another.
        if (!tweens.IsTweening(eff)) {
            tweens.LocalRotate(eff, kGlowDegrees, kGlowSeconds, engine::RotateMode::Beyond360)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Incremental);
        }
    }
    tweens.Scale(obj, kPulseScale, kPulseSeconds).SetLoops(-1, engine::LoopType::Yoyo);
    pulsing_ = &b;
}

void SelectLevelManager::OnClickButton(engine::Button* btn) {
    if (!btn) return;
    engine::Handle<engine::Button> pressed(btn);
    engine::Handle<SelectLevelManager> self(this);
    Click(btn, [self, pressed] {
        SelectLevelManager* s = self.get();
        engine::Button* b = pressed.get();
        if (!s || !b) return;
        // A second level pressed within the first's pulse: the shop is open on the first level,
        // titled so, and starts that one.
        if (const PanelShop* shop = s->panelShop.get(); shop && shop->gameObject().activeInHierarchy())
            return;
        // The level comes from the number shown, not from the index in btnLevels, so the player
        // starts what the button says.
        const std::optional<int32_t> n = NumberOn(*b);
        if (!n) {
            engine::LogError("level button '{}' shows no level number", b->gameObject().name());
            return;
        }
        // Both copies are set together: SetNextLevel counts from the game manager's level, while
        // ChosenLevel reads the saved one.
        GameManager::Instance(s->world()).level = *n;
        WriteKey(s->world(), Campaign::Of(s->world()).LevelKey(), *n);
        Show(s->panelShop.get(), 1);
        // Only this button's pulse ends; if another one was pulsing, it stays in pulsing_ for the
        // next Highlight to put to rest.
        s->world().tweens().Kill(&b->gameObject());
        b->gameObject().SetLocalScale(1);
        if (s->pulsing_.get() == b) s->pulsing_.Reset();
    });
}

void SelectLevelManager::ClickBack(engine::GameObject* button) {
    Click(button, [&w = world()] { GameManager::Instance(w).ChangeState(Scene::HOME); });
}

void SelectLevelManager::ClickScores(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](SelectLevelManager& s) {
        PanelLeaderboard* board = s.panelLeaderboard.get();
        if (!board) return;
        board->ShowBoard(s.ChosenLevel());
        Show(board, 1);
    });
}

void SelectLevelManager::ClickPack(engine::GameObject* button) {
    engine::Handle<SelectLevelManager> self(this);
    Click(button, [self] {
        // An empty std::function throws when called, so switchPack is tested first.
        if (SelectLevelManager* s = self.get(); s && s->switchPack) s->switchPack();
    });
}

void SelectLevelManager::SetNextLevel() {
    // With "max" at 4, a call after level 4 writes 5, while one after level 2 gives 3 and leaves
    // "max" alone. The buttons on screen change at the next UnlockButtons.
    const int32_t next = GameManager::Instance(world()).level + 1;
    if (next >= ReadKey(world(), Campaign::Of(world()).MaxKey()))
        WriteKey(world(), Campaign::Of(world()).MaxKey(), next);
}

}  // namespace game
