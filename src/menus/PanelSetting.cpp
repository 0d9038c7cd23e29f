#include "menus/PanelSetting.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ui/RectTransform.h"
#include "menus/DisplaySwitches.h"
#include "menus/HouseAdsSwitch.h"
#include "menus/ManagerAds.h"
#include "menus/PanelCheckBoxes.h"
#include "shell/Extensions.h"
#include "shell/GameManager.h"
#include "shell/OnlineRuns.h"
#include "shell/PanelClick.h"
#include "shell/PanelKeys.h"
#include "shell/SavedKeys.h"
#include "shell/Settings.h"
#include "shell/SoundManager.h"
#include "shell/Translations.h"

namespace game {

void PanelSetting::OnEnable() {
    openFrame_ = world().frameCount();
    if (PanelCredits* c = panelCredits.get()) c->gameObject().SetActive(false);
    ShowChecks(world(), checkSound.get(), checkMusic.get());
    ShowFlashing();
    ShowHouseAds(world(), checkHouseAds.get());
    ShowDisplaySwitches(world(), checkFullscreen.get(), checkVsync.get());
    ShowOnline();
    ArrangeLinks();
    ShowLanguage();
    auto percent = [this](const Setting& k) {
        return static_cast<float>(std::clamp(ReadSetting(world(), k), 0, 100)) / 100.f;
    };
    if (engine::Slider* s = sliderMusic.get()) s->SetValue(percent(settings::MusicVolume));
    if (engine::Slider* s = sliderSound.get()) s->SetValue(percent(settings::SoundVolume));
}

void PanelSetting::ShowFlashing() {
    if (engine::Image* check = checkFlashing.get())
        check->SetSprite(GameManager::Instance(world())
                             .checks[ReadSetting(world(), settings::ReducedFlashing) == 1 ? 1 : 0]);
    if (engine::Image* check = checkRelaxed.get())
        check->SetSprite(
            GameManager::Instance(world()).checks[ReadKey(world(), keys::RelaxedHearts) == 1 ? 1 : 0]);
}

void PanelSetting::ClickFlashing(engine::GameObject* /*button*/) {
    WriteSetting(world(), settings::ReducedFlashing,
                 ReadSetting(world(), settings::ReducedFlashing) == 1 ? 0 : 1);
    ShowFlashing();
}

void PanelSetting::ShowOnline() {
    engine::Image* check = checkOnline.get();
    if (!check) return;
    OnlineRuns* online = world().GetService<OnlineRuns>();
    const bool shown = online && online->HasServer();
    if (engine::GameObject* row = check->gameObject().parent(); row && row->activeSelf() != shown)
        row->SetActive(shown);
    check->SetSprite(GameManager::Instance(world()).checks[shown && online->On(world()) ? 1 : 0]);
}

void PanelSetting::ClickOnline(engine::GameObject* /*button*/) {
    OnlineRuns* online = world().GetService<OnlineRuns>();
    if (!online || !online->HasServer()) return;
    online->SetOn(world(), !online->On(world()));
    ShowOnline();
}

void PanelSetting::ClickHouseAds(engine::GameObject* /*button*/) {
    FlipHouseAds(world(), checkHouseAds.get());
}

void PanelSetting::ClickControls(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](PanelSetting& p) { Show(p.panelControls.get(), 1); });
}

void PanelSetting::ClickFullscreen(engine::GameObject* /*button*/) {
    FlipFullscreen(world(), checkFullscreen.get());
}

void PanelSetting::ClickVsync(engine::GameObject* /*button*/) {
    FlipVsync(world(), checkVsync.get());
}

void PanelSetting::ShowLanguage() {
    engine::Text* t = txtLanguage.get();
    if (!t) return;
    const std::string& code = Translations::Of(world()).language();
    for (const Language& l : kLanguages)
        if (l.code == code) t->SetText(l.name);
}

void PanelSetting::ClickLanguage(engine::GameObject* /*button*/) {
    const std::string& code = Translations::Of(world()).language();
    size_t i = 0;
    while (i < kLanguages.size() && kLanguages[i].code != code) ++i;
    const Language& next = kLanguages[(i + 1) % kLanguages.size()];
    SettingsOf(world()).SetString(kLanguageSetting, next.code);
    SwitchLanguage(world(), next.code);
    ShowLanguage();
}

void PanelSetting::ArrangeLinks() {
    const ManagerAds* ads = ManagerAds::In(world());
    const std::pair<engine::Button*, bool> links[] = {
        {btnRate.get(), ads && ads->HasStorePage()},
        {btnMoreGames.get(), ads && ads->HasMakerPage()},
        {btnShare.get(), true},
        {btnControls.get(), true},
    };
    int shown = 0;
    for (const auto& [button, on] : links) shown += button && on ? 1 : 0;
    int i = 0;
    for (const auto& [button, on] : links) {
        if (!button) continue;
        button->gameObject().SetActive(on);
        if (!on) continue;
        auto& rect = engine::RectTransform::Of(button->gameObject());
        const float x = (static_cast<float>(i++) - static_cast<float>(shown - 1) / 2.f) * linkSpacing;
        rect.SetAnchoredPosition({x, rect.anchoredPosition().y});
    }
}

void PanelSetting::ClickRelaxed(engine::GameObject* /*button*/) {
    WriteKey(world(), keys::RelaxedHearts, ReadKey(world(), keys::RelaxedHearts) == 1 ? 0 : 1);
    ShowFlashing();
}

namespace {

int32_t Percent(float value) {
    return static_cast<int32_t>(std::lround(std::clamp(value, 0.f, 1.f) * 100));
}

}  // namespace

void PanelSetting::SetMusicVolume(float value) {
    if (ReadSetting(world(), settings::MusicVolume) == Percent(value)) return;
    WriteSetting(world(), settings::MusicVolume, Percent(value));
    SoundManager::Instance(world()).ApplyMusicVolume();
}

void PanelSetting::SetSoundVolume(float value) {
    if (ReadSetting(world(), settings::SoundVolume) == Percent(value)) return;
    WriteSetting(world(), settings::SoundVolume, Percent(value));
}

void PanelSetting::OnDisable() {
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

void PanelSetting::Update() {
    const engine::Input* in = PanelInput(*this, openFrame_);
    if (!in) return;
    if (const PanelControls* c = panelControls.get(); c && c->gameObject().activeInHierarchy()) return;
    // The Credits page takes the keys while it is open, and the frame it closes on.
    if (PanelCredits* c = panelCredits.get()) {
        if (c->gameObject().activeSelf()) {
            creditsFrame_ = world().frameCount();
            return;
        }
        if (creditsFrame_ + 1 >= world().frameCount()) return;
    }
    using engine::Key;
    if (AnyKeyDown(*in, Key::C, Key::PadY)) {
        ClickCredits(ObjectOf(btnCredits));
    } else if (AnyKeyDown(*in, Key::Escape)) {
        ClickExit(ObjectOf(btnExit));
    } else if (AnyKeyDown(*in, Key::F)) {
        ClickFlashing(ObjectOf(checkFlashing));
    } else if (AnyKeyDown(*in, Key::H)) {
        ClickHouseAds(ObjectOf(checkHouseAds));
    } else if (AnyKeyDown(*in, Key::L)) {
        ClickLanguage(ObjectOf(btnLanguage));
    } else {
        FlipByKey(world(), *in, checkSound, checkMusic);
    }
}

void PanelSetting::ClickSound(engine::GameObject* button) {
    FlipSound(world(), button);
}

void PanelSetting::ClickMusic(engine::GameObject* button) {
    FlipMusic(world(), button);
}

void PanelSetting::ClickCredits(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](PanelSetting& p) {
        if (PanelCredits* c = p.panelCredits.get()) c->gameObject().SetActive(true);
    });
}

void PanelSetting::ClickExit(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](PanelSetting& p) { Hide(&p); });
}

namespace {

template <typename F>
void ClickLink(PanelSetting& panel, engine::GameObject* button, F link) {
    ClickWhileOpen(panel, button, [link](PanelSetting& p) {
        if (ManagerAds* ads = ManagerAds::In(p.world())) (ads->*link)();
    });
}

}  // namespace

void PanelSetting::ClickRate(engine::GameObject* button) {
    ClickLink(*this, button, &ManagerAds::RateApp);
}

void PanelSetting::ClickMoreGames(engine::GameObject* button) {
    ClickLink(*this, button, &ManagerAds::MoreGame);
}

void PanelSetting::ClickShare(engine::GameObject* button) {
    ClickLink(*this, button, &ManagerAds::ShareApp);
}

}  // namespace game
