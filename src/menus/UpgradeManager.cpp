/*
 * Sells both upgrade tracks through one shared path: PowerTrack and MaxTrack each gather a track's
 * key, tables, widgets and fields into a Track, and Load, Buy and Refuse work on that. Load turns
 * the saved level into a value, a price and a button state. Buy charges the price that Load left
 * in the fields, so a Load must come first, as OnEnable sees to. After a purchase Load runs again
 * to offer the next level.
 */
#include "menus/UpgradeManager.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "menus/PressWhileOff.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/Extensions.h"
#include "shell/GameManager.h"
#include "shell/SavedKeys.h"
#include "shell/Translations.h"

namespace game {
namespace {

constexpr int32_t kPips = 10;

}  // namespace

std::string UpgradeManager::ValueText(float v) {
    char buf[32];
    // No terminator is written, so the string is built up to r.ptr; 32 characters are ample for
    // the shortest form of a float.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest form that reads back as v
    return "+" + std::string(buf, r.ptr);
}

void UpgradeManager::Awake() {
    // A purse changed elsewhere while the shop is open (a coin cheat) makes the buttons right
    // again; a hidden shop is refreshed when it shows.
    RegisterListener(this, EventID::Coin, [this](const engine::Value&) {
        if (!gameObject().activeInHierarchy()) return;
        LoadMax();
        LoadPower();
    });
}

void UpgradeManager::OnEnable() {
    if (engine::Text* need = txtNeed.get()) need->SetText("");
    LoadMax();
    LoadPower();
}

void UpgradeManager::Start() {
    engine::Handle<UpgradeManager> self(this);
    if (engine::Button* b = btnUpgradePower.get()) {
        b->AddListener([self] {
            if (UpgradeManager* u = self.get()) u->ClickUpgradePower();
        });
        // The click listener buys; this component answers presses while the button is not
        // interactable, so one press does not do both.
        b->gameObject().AddComponent<PressWhileOff>()->onPress = [self] {
            if (UpgradeManager* u = self.get()) u->Refuse(true);
        };
    }
    if (engine::Button* b = btnUpgradeMax.get()) {
        b->AddListener([self] {
            if (UpgradeManager* u = self.get()) u->ClickUpgradeMax();
        });
        b->gameObject().AddComponent<PressWhileOff>()->onPress = [self] {
            if (UpgradeManager* u = self.get()) u->Refuse(false);
        };
    }
}

void UpgradeManager::Refuse(bool power) {
    const Track t = power ? PowerTrack() : MaxTrack();
    // At a price of 100 a purse of 60 is told it needs 40 more; with 100 or above nothing is
    // missing and the press gets no answer.
    const int32_t missing = t.price - GameManager::Instance(world()).coin;
    if (!t.onSale || !t.button || missing <= 0) return;
    if (engine::Text* need = txtNeed.get()) need->SetText(NeedMoreCoins(world(), missing));
    ShakeRefused(t.button->gameObject(), shake_, shakeRestX_);
}

UpgradeManager::Track UpgradeManager::PowerTrack() {
    const GameConfig& c = GameManager::Instance(world()).config;
    // The order must match Track's fields, since two neighbours of one type could be swapped
    // without a compile error. `value` and `price` are references to the members, so Load can
    // write them through a const Track.
    return {keys::Power,       c.valuePower,          c.pricePower,        valuePower,
            pricePower,        btnUpgradePower.get(), txtValuePower.get(), txtPricePower.get(),
            trnPerPower.get(), goFullPower.get(),     onSalePower,         goSoonPower.get()};
}

UpgradeManager::Track UpgradeManager::MaxTrack() {
    const GameConfig& c = GameManager::Instance(world()).config;
    return {keys::MaxPower,  c.valueMax,          c.priceMax,        valueMax,
            priceMax,        btnUpgradeMax.get(), txtValueMax.get(), txtPriceMax.get(),
            trnPerMax.get(), goFullMax.get(),     onSaleMax,         goSoonMax.get()};
}

void UpgradeManager::LoadPower() {
    Load(PowerTrack());
}

void UpgradeManager::LoadMax() {
    Load(MaxTrack());
}

void UpgradeManager::Load(const Track& t) {
    const int32_t level = ReadKey(world(), t.key);
    const auto n = static_cast<int32_t>(t.values.size());
    // The price table may be shorter than the value table; a level without an entry is not sold.
    const bool priced = level >= 0 && level < static_cast<int32_t>(t.prices.size());
    if (t.full) t.full->SetActive(level >= n - 1);
    if (t.soon) t.soon->SetActive(!t.onSale && level < n - 1);
    if (level < n - 1 && level >= 0 && priced) {
        t.value = t.values[static_cast<size_t>(level)];
        // This is the cost of the step to level + 1: at level 0 the button charges prices[0].
        t.price = t.prices[static_cast<size_t>(level)];
        if (t.txtValue) t.txtValue->SetText(ValueText(t.value));
        if (t.txtPrice) t.txtPrice->SetText(t.onSale ? std::to_string(t.price) : std::string());
        if (t.button) t.button->SetInteractable(t.onSale && GameManager::Instance(world()).coin >= t.price);
        // Integer division rounds down: level 2 of 6 values lights 2 * 10 / 6 = 3 pips.
        const int32_t filled = level * kPips / n;
        if (t.pips) {
            for (size_t i = 0; i < t.pips->childCount(); ++i) {
                if (auto* img = t.pips->GetChild(i)->GetComponent<engine::Image>())
                    img->SetSprite(spritePer[static_cast<int32_t>(i) < filled ? 1 : 0]);
            }
        }
        return;
    }
    if (level < n - 1)
        engine::LogWarn("upgrades: saved '{}' = {} has no price, the track is closed", t.key.name, level);
    // Full: nothing more to buy; a level beyond the last is brought back to it.
    if (t.button) t.button->SetInteractable(false);
    if (t.txtValue) t.txtValue->SetText("");
    if (t.txtPrice) t.txtPrice->SetText("");
    // With 5 values a saved 9 becomes 4; n > 0 keeps an empty table from storing -1.
    if (level >= n - 1 && n > 0 && level != n - 1) WriteKey(world(), t.key, n - 1);
    // The division used above would leave a pip dark here: level 9 of 10 values gives 9.
    if (t.pips && level >= n - 1) {  // every pip lit on a full track
        for (size_t i = 0; i < t.pips->childCount(); ++i) {
            if (auto* img = t.pips->GetChild(i)->GetComponent<engine::Image>()) img->SetSprite(spritePer[1]);
        }
    }
}

void UpgradeManager::ClickUpgradePower() {
    Buy(true);
}

void UpgradeManager::ClickUpgradeMax() {
    Buy(false);
}

void UpgradeManager::Buy(bool power) {
    engine::Button* button = power ? btnUpgradePower.get() : btnUpgradeMax.get();
    engine::Handle<UpgradeManager> self(this);
    Click(button, [self, power] {
        UpgradeManager* u = self.get();
        if (!u) return;
        // Built here rather than before Click, so the checks use the purse, price and button as
        // they are when the callback runs.
        const Track t = power ? u->PowerTrack() : u->MaxTrack();
        // A second press during the pulse finds the button as the first purchase left it.
        if (!t.onSale || !t.button || !t.button->interactable() ||
            GameManager::Instance(u->world()).coin < t.price)
            return;
        {
            // The level and its price commit together: a kill between them gives nothing free.
            engine::KeyValueWriteGroup purchase(SavedStore(u->world()));
            WriteKey(u->world(), t.key, ReadKey(u->world(), t.key) + 1);
            GameManager::Instance(u->world()).ChangeCoin(-t.price);
        }
        // Takes in the next level's price and dims the button if the purse no longer covers it.
        u->Load(t);
        if (engine::Text* need = u->txtNeed.get()) need->SetText("");
    });
}

}  // namespace game
