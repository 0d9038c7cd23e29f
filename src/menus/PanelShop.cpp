#include "menus/PanelShop.h"

#include <cmath>
#include <numbers>
#include <string>

#include <limits>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "level/Campaign.h"
#include "menus/ItemShop.h"
#include "menus/LevelButton.h"
#include "menus/PressWhileOff.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/Extensions.h"
#include "shell/GameManager.h"
#include "shell/PanelKeys.h"
#include "shell/SavedKeys.h"
#include "shell/SoundManager.h"
#include "shell/Translations.h"

namespace game {

void PanelShop::Awake() {
    engine::Handle<PanelShop> self(this);
    RegisterListener(this, EventID::Coin, [self](const engine::Value&) {
        if (PanelShop* p = self.get()) ShowCoin(p->txtCoin.get());
    });
    if (engine::Button* plus = btnPlus.get()) {
        plus->AddListener([self] {
            if (PanelShop* p = self.get()) p->Plus();
        });
        plus->gameObject().AddComponent<PressWhileOff>()->onPress = [self] {
            if (PanelShop* p = self.get()) p->RefusePlus();
        };
    }
    if (engine::Button* minus = btnMinus.get()) {
        minus->AddListener([self] {
            if (PanelShop* p = self.get()) p->Minus();
        });
    }
}

void PanelShop::OnEnable() {
    openFrame_ = world().frameCount();
    if (engine::GameObject* bg = goBg.get()) bg->SetActive(false);
    const GameManager& gm = GameManager::Instance(world());
    const int32_t level = gm.level;
    // The prices of the tuning as it is now (--watch reads it again while the game runs).
    for (const auto& h : items)
        if (ItemShop* item = h.get()) item->SetPrice(gm.config.priceBonus[static_cast<size_t>(item->type)]);
    if (engine::Text* t = txtTitle.get())
        t->SetText(TrFormat(world(), "prelevel.title", {std::to_string(level)}));
    if (engine::Text* t = txtLevelTitle.get())
        t->SetText(Campaign::Of(world()).ShownTitle(level, &Translations::Of(world())));
    PostEvent(this, EventID::Coin, 0);
    UnSelect();
}

void PanelShop::Plus() {
    if (const ItemShop* item = itemSelect.get(); item && GameManager::Instance(world()).coin < item->price) {
        RefusePlus();
        return;
    }
    engine::Handle<PanelShop> self(this);
    Click(btnPlus.get(), [self] {
        PanelShop* p = self.get();
        ItemShop* item = p ? p->itemSelect.get() : nullptr;
        if (item && GameManager::Instance(p->world()).coin >= item->price) p->ChangeValue(-1);
    });
}

void PanelShop::RefusePlus() {
    const ItemShop* item = itemSelect.get();
    engine::Button* plus = btnPlus.get();
    if (!item || !plus) return;
    const int32_t missing = item->price - GameManager::Instance(world()).coin;
    if (missing <= 0) return;
    if (engine::Text* t = txtInfo.get()) t->SetText(NeedMoreCoins(world(), missing));
    ShakeRefused(plus->gameObject(), shake_, plusRestX_);
}

void PanelShop::Minus() {
    engine::Handle<PanelShop> self(this);
    Click(btnMinus.get(), [self] {
        if (PanelShop* p = self.get()) p->ChangeValue(+1);
    });
}

// Works with nothing selected too, which OnEnable and Close rely on. The item is paused before the
// handle is reset, since afterwards it can no longer be reached.
void PanelShop::UnSelect() {
    if (engine::GameObject* bg = goBg.get()) {
        bg->SetAsFirstSibling();
        bg->SetActive(false);
    }
    if (ItemShop* item = itemSelect.get()) item->SetPause();
    itemSelect.Reset();
    if (engine::GameObject* controls = trnSelect.get()) controls->SetActive(false);
    if (engine::GameObject* hint = goHint.get()) hint->SetActive(true);
}

void PanelShop::SetSelect(ItemShop* item) {
    if (!item) return;
    if (item == itemSelect.get()) {
        UnSelect();
        return;
    }
    // Another item selected before: it rests (a tap on the overlay deselects first itself).
    if (ItemShop* old = itemSelect.get()) old->SetPause();
    if (engine::GameObject* bg = goBg.get()) {
        bg->SetAsLastSibling();
        bg->SetActive(true);
    }
    item->gameObject().SetAsLastSibling();
    itemSelect = item;
    if (engine::GameObject* controls = trnSelect.get()) controls->SetActive(true);
    if (engine::GameObject* hint = goHint.get()) hint->SetActive(false);
    if (engine::Text* t = txtInfo.get()) t->SetText(Tr(world(), item->info));
    RefreshControls(item->Count());
    item->SetPlay();
}

void PanelShop::RefreshControls(int32_t count) {
    const ItemShop* item = itemSelect.get();
    if (!item) return;
    if (engine::Button* minus = btnMinus.get()) minus->SetInteractable(count > 0);
    if (engine::Button* plus = btnPlus.get())
        plus->SetInteractable(GameManager::Instance(world()).coin - item->price > 0 &&
                              count < keys::MaxBonusCount);
}

void PanelShop::ChangeValue(int32_t value) {
    ItemShop* item = itemSelect.get();
    if (!item) return;
    const int32_t count = item->Count();
    const int32_t next = count - value;
    if (next < 0 || next > keys::MaxBonusCount) return;
    {
        // The count and the coins commit together: bought or returned whole, or not at all.
        engine::KeyValueWriteGroup purchase(SavedStore(world()));
        WriteKey(world(), keys::BonusKey(item->type), next);
        GameManager::Instance(world()).ChangeCoin(value * item->price);
    }
    item->ShowCount();
    if (engine::Text* t = txtInfo.get()) t->SetText(Tr(world(), item->info));
    RefreshControls(next);
}

void PanelShop::ClickStart(engine::GameObject* button) {
    engine::Handle<PanelShop> self(this);
    Click(button, [self] {
        PanelShop* p = self.get();
        if (!p || !p->gameObject().activeInHierarchy()) return;
        Hide(p);
        GameManager::Instance(p->world()).ChangeState(Scene::GAMEPLAY);
    });
}

// Deselecting first puts the item to rest and returns the overlay to the back before the panel
// goes off.
void PanelShop::Close() {
    UnSelect();
    gameObject().SetActive(false);
}

// Compares rectangles instead of using the raycast, because the overlay lies over the other items
// and takes their taps. The first active match in list order wins.
ItemShop* PanelShop::ItemAt(engine::Vec2 canvasPx) const {
    for (const auto& h : items) {
        ItemShop* item = h.get();
        if (item && item->gameObject().activeInHierarchy() &&
            engine::RectTransform::Of(item->gameObject()).ContainsCanvasPoint(canvasPx))
            return item;
    }
    return nullptr;
}

bool PanelShop::InsideFrame(engine::Vec2 canvasPx) const {
    engine::GameObject* f = frame.get();
    return f && engine::RectTransform::Of(*f).ContainsCanvasPoint(canvasPx);
}

void PanelShop::OnPointerClick(const engine::PointerEventData& e) {
    engine::GameObject* hit = e.raycastObject;
    if (!hit) return;
    // While an item is selected the overlay catches the taps around it: on another item it moves
    // the selection, elsewhere in the frame it deselects, outside it closes the shop. UnSelect
    // runs before SetSelect so that the switch for the same item cannot trigger.
    if (hit == goBg.get()) {
        if (ItemShop* item = ItemAt(e.position)) {
            UnSelect();
            SetSelect(item);
        } else if (InsideFrame(e.position)) {
            UnSelect();
        } else {
            Close();
        }
    } else if (hit == backdrop.get() && !InsideFrame(e.position)) {
        Close();
    }
}

// Without a selection the direction is ignored and the first existing item is returned. Otherwise
// it compares the centres of active items and skips those with no cost for that direction. On
// equal costs the earlier item stays: 120, 80, 80 gives the second. Null means the selection does
// not move.
ItemShop* PanelShop::Neighbour(engine::FocusNavigator::Direction d) const {
    const ItemShop* from = itemSelect.get();
    if (!from) {
        for (const auto& h : items)
            if (ItemShop* item = h.get()) return item;
        return nullptr;
    }
    const engine::Vec2 a = engine::RectTransform::Of(from->gameObject()).CanvasRect().center();
    ItemShop* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (const auto& h : items) {
        ItemShop* item = h.get();
        if (!item || item == from || !item->gameObject().activeInHierarchy()) continue;
        const engine::Vec2 b = engine::RectTransform::Of(item->gameObject()).CanvasRect().center();
        const std::optional<float> cost = engine::FocusNavigator::CostThatWay(a, b, d);
        if (cost && *cost < bestCost) {
            bestCost = *cost;
            best = item;
        }
    }
    return best;
}

void PanelShop::Update() {
    const engine::Input* in = PanelInput(*this, openFrame_);
    if (!in) return;
    using engine::Key;
    using Direction = engine::FocusNavigator::Direction;
    std::optional<Direction> arrow;
    if (in->GetKeyDown(Key::Left)) arrow = Direction::Left;
    if (in->GetKeyDown(Key::Right)) arrow = Direction::Right;
    if (in->GetKeyDown(Key::Up)) arrow = Direction::Up;
    if (in->GetKeyDown(Key::Down)) arrow = Direction::Down;
    if (arrow) {
        if (ItemShop* next = Neighbour(*arrow)) SetSelect(next);
    } else if (AnyKeyDown(*in, Key::Plus, Key::PadY)) {
        if (engine::Button* plus = btnPlus.get(); plus && plus->isActiveAndEnabled()) {
            if (plus->interactable()) {
                plus->Click();
            } else {
                RefusePlus();  // the purse cannot pay: say so
            }
        }
    } else if (AnyKeyDown(*in, Key::Minus, Key::PadX)) {
        if (engine::Button* minus = btnMinus.get();
            minus && minus->isActiveAndEnabled() && minus->interactable())
            minus->Click();
    } else if (AnyKeyDown(*in, Key::Enter)) {
        ClickStart(ObjectOf(btnStart));
    } else if (AnyKeyDown(*in, Key::Escape)) {
        Close();
    }
}

}  // namespace game
