#include "menus/PanelSetting.h"

#include <algorithm>
#include <cmath>

#include "menus/ManagerAds.h"
#include "menus/PanelCheckBoxes.h"
#include "shell/Extensions.h"
#include "shell/GameManager.h"
#include "shell/PanelClick.h"
#include "shell/PanelKeys.h"
#include "shell/SavedKeys.h"
#include "shell/SoundManager.h"

namespace game {

void PanelSetting::OnEnable() {
    openFrame_ = world().frameCount();
    ShowChecks(world(), checkSound.get(), checkMusic.get());
    ShowFlashing();
    auto percent = [this](const SavedKey& k) {
        return static_cast<float>(std::clamp(ReadKey(world(), k), 0, 100)) / 100.f;
    };
    if (engine::Slider* s = sliderMusic.get()) s->SetValue(percent(keys::MusicVolume));
    if (engine::Slider* s = sliderSound.get()) s->SetValue(percent(keys::SoundVolume));
}

void PanelSetting::ShowFlashing() {
    ShowSwitch(checkFlashing.get(), keys::ReducedFlashing);
    ShowSwitch(checkRelaxed.get(), keys::RelaxedHearts);
}

void PanelSetting::ShowSwitch(engine::Image* check, const SavedKey& key) {
    if (check) check->SetSprite(GameManager::Instance(world()).checks[ReadKey(world(), key) == 1 ? 1 : 0]);
}

void PanelSetting::ClickFlashing(engine::GameObject* /*button*/) {
    WriteKey(world(), keys::ReducedFlashing, ReadKey(world(), keys::ReducedFlashing) == 1 ? 0 : 1);
    ShowFlashing();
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
    if (ReadKey(world(), keys::MusicVolume) == Percent(value)) return;
    WriteKey(world(), keys::MusicVolume, Percent(value));
    SoundManager::Instance(world()).ApplyMusicVolume();
}

void PanelSetting::SetSoundVolume(float value) {
    if (ReadKey(world(), keys::SoundVolume) == Percent(value)) return;
    WriteKey(world(), keys::SoundVolume, Percent(value));
}

void PanelSetting::OnDisable() {
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

void PanelSetting::Update() {
    const engine::Input* in = PanelInput(*this, openFrame_);
    if (!in) return;
    using engine::Key;
    if (AnyKeyDown(*in, Key::Escape)) {
        ClickExit(ObjectOf(btnExit));
    } else if (AnyKeyDown(*in, Key::F)) {
        ClickFlashing(ObjectOf(checkFlashing));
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
