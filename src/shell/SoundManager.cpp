/*
 * Plays the game's sounds through audio sources on one object per world. A play method picks a
 * clip, sets it on a source and hands the source to PlayAudio with a volume that is the sound's
 * fixed level times the player's slider. Music, clicks, the ship and its gun have one source each,
 * so a new sound there replaces the one before; enemy sounds take a free source from a pool and so
 * can overlap. CreateSources must run before any play method, which Awake and Instance both see
 * to.
 */
#include "shell/SoundManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "shell/Extensions.h"
#include "shell/SavedKeys.h"
#include "shell/Settings.h"
#include "shell/WorldInstance.h"

namespace game {
namespace {

constexpr float kVolumeMusic = 1.f;
constexpr float kVolumeClick = 1.f;
constexpr float kVolumePlayer = 1.f;
constexpr float kVolumeGun = 0.5f;
constexpr float kVolumeEnemyHit = 0.1f;
constexpr float kVolumeEnemyDie = 0.4f;
constexpr float kVolumeEffect = 0.6f;

bool MusicOff(engine::World& w) {
    return ReadKey(w, keys::Music) == 1;
}

// The settings' volume sliders, 0..1.
float Share(engine::World& w, const Setting& key) {
    return static_cast<float>(ReadSetting(w, key)) / 100.f;
}
float MusicVolume(engine::World& w) {
    return kVolumeMusic * Share(w, settings::MusicVolume);
}
float SoundVolume(engine::World& w, float volume) {
    return volume * Share(w, settings::SoundVolume);
}

}  // namespace

SoundManager& SoundManager::Instance(engine::World& w) {
    if (SoundManager* s = InstanceIn<SoundManager>(w)) return *s;
    engine::GameObject* obj = w.CreateObject("SoundManager");
    auto* s = obj->AddComponent<SoundManager>();
    // Inside a template builder Awake comes later; the sources are needed now.
    s->CreateSources();
    SetInstanceIn(w, s);
    return *s;
}

SoundManager* SoundManager::Existing(const engine::World& w) {
    return InstanceIn<SoundManager>(w);
}

engine::AudioSource* SoundManager::AddSource() {
    return gameObject().AddComponent<engine::AudioSource>();
}

void SoundManager::CreateSources() {
    // Awake and Instance both call this, in either order; ClickButton, the first source made,
    // tells that the set exists and stops a second one being added.
    if (ClickButton) return;
    SoundEnemies.clear();
    ClickButton = AddSource();
    SoundBG = AddSource();
    // A track is shorter than a level: it plays round until the screen changes.
    SoundBG->loop = true;
    SoundBulletPlayer = AddSource();
    SoundPlayer = AddSource();
}

void SoundManager::Awake() {
    SetInstanceIn(world(), this);
    CreateSources();
}

void SoundManager::OnDestroy() {
    ClearInstanceIn(world(), this);
}

void SoundManager::PlaySoundBg(Scene scene) {
    switch (scene) {
        case Scene::HOME:
            SoundBG->SetClip(clipSoundBgMenu);
            break;
        case Scene::SELECTLEVEL:
            SoundBG->SetClip(clipSoundBgLevel);
            break;
        case Scene::GAMEPLAY:
            SoundBG->SetClip(clipSoundBgGamePlay);
            break;
        case Scene::SHOP:
            break;
        default:
            SoundBG->SetClip(nullptr);
            break;
    }
    // The clip is already chosen, but the music switch bars the start, and a track still playing
    // is stopped.
    if (MusicOff(world())) {
        SoundBG->SetVolume(MusicVolume(world()));
        SoundBG->Stop();
        return;
    }
    PlayAudio(SoundBG, MusicVolume(world()));
}

void SoundManager::ApplyMusicVolume() {
    SoundBG->SetVolume(MusicVolume(world()));
}

void SoundManager::StopMusic() {
    SoundBG->Stop();
}

void SoundManager::ResumeMusic(Scene current) {
    // The track starts from its beginning, and the music switch is read from the store again, so
    // it must be saved as on before this call.
    PlaySoundBg(current);
}

void SoundManager::PlayClickButton() {
    ClickButton->SetClip(clipButtonClick);
    PlayAudio(ClickButton, SoundVolume(world(), kVolumeClick));
}

void SoundManager::PlaySoundPlayer(int32_t id) {
    switch (id) {
        case 0:
            SoundPlayer->SetClip(clipPlayerDie);
            break;
        case 1:
            SoundPlayer->SetClip(clipBonusBullet);
            break;
        default:
            SoundPlayer->SetClip(nullptr);
            return;
    }
    PlayAudio(SoundPlayer, SoundVolume(world(), kVolumePlayer));
}

void SoundManager::PlaySoundBulletPlayer(int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= bullets.size()) {
        SoundBulletPlayer->SetClip(nullptr);
        return;
    }
    SoundBulletPlayer->SetClip(bullets[static_cast<size_t>(id)]);
    PlayAudio(SoundBulletPlayer, SoundVolume(world(), kVolumeGun));
}

void SoundManager::PlaySoundEffect(Effect e) {
    const auto i = static_cast<size_t>(e);
    // Listed in the order of Effect, whose value is the index; a new effect needs an entry here
    // and a larger SoundEffects.
    std::shared_ptr<engine::AudioClip> clips[] = {clipCoin, clipFood, clipRocketBlast, clipShield,
                                                  clipLocked};
    if (i >= SoundEffects.size() || !clips[i]) return;
    // Made on first use, so that the manager starts with its four sources only.
    if (!SoundEffects[i]) SoundEffects[i] = AddSource();
    SoundEffects[i]->SetClip(clips[i]);
    PlayAudio(SoundEffects[i], SoundVolume(world(), kVolumeEffect));
}

void SoundManager::PlaySoundEnemy(int32_t id) {
    engine::AudioSource* source = nullptr;
    // The first idle source is reused: with three sources all still playing, a fourth is added and
    // stays for later sounds.
    for (engine::AudioSource* s : SoundEnemies) {
        if (!s->isPlaying()) {
            source = s;
            break;
        }
    }
    if (!source) {
        source = AddSource();
        SoundEnemies.push_back(source);
    }
    switch (id) {
        case 0:
            source->SetClip(clipEnemyHit);
            PlayAudio(source, SoundVolume(world(), kVolumeEnemyHit));
            break;
        case 1:
            source->SetClip(clipEnemyDie);
            PlayAudio(source, SoundVolume(world(), kVolumeEnemyDie));
            break;
        // The source stays idle, so the next enemy sound can take it.
        default:
            source->SetClip(nullptr);
            break;
    }
}

}  // namespace game
