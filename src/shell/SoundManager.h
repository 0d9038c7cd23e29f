#pragma once
// The single owner of the game's audio sources: background music per screen,
// button clicks, the ship's sounds, its gun, and enemy sounds through a pool
// of sources that grows to the largest number ever heard at once and never
// shrinks. The scene assigns the clips. Every sound starts through PlayAudio,
// so nothing plays while the saved "sound" switch is off; the background
// music also stays silent while the "music" switch is off.

#include <cstdint>
#include <memory>
#include <vector>

#include <array>
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "shell/GameTypes.h"

namespace engine {
class World;
}

namespace game {

class SoundManager final : public engine::Component {
  public:
    // The manager of world `w`; when the scene carries none, one without clips is
    // created on an object named "SoundManager" (it plays nothing).
    static SoundManager& Instance(engine::World& w);
    static SoundManager* Existing(const engine::World& w);

    // Gun sounds, indexed by the weapon kind (TypeBullet value).
    std::vector<std::shared_ptr<engine::AudioClip>> bullets;
    std::shared_ptr<engine::AudioClip> clipButtonClick;
    std::shared_ptr<engine::AudioClip> clipEnemyHit;
    std::shared_ptr<engine::AudioClip> clipEnemyDie;
    std::shared_ptr<engine::AudioClip> clipSoundBgMenu;
    std::shared_ptr<engine::AudioClip> clipSoundBgLevel;
    std::shared_ptr<engine::AudioClip> clipSoundBgGamePlay;
    std::shared_ptr<engine::AudioClip> clipPlayerDie;
    std::shared_ptr<engine::AudioClip> clipBonusBullet;
    // Sounds of the game's own beyond the table above: pickups, the rocket's blast, the shield.
    std::shared_ptr<engine::AudioClip> clipCoin;
    std::shared_ptr<engine::AudioClip> clipFood;
    std::shared_ptr<engine::AudioClip> clipRocketBlast;
    std::shared_ptr<engine::AudioClip> clipShield;
    std::shared_ptr<engine::AudioClip> clipLocked;

    // Sources on the manager's own object, made when it wakes.
    std::vector<engine::AudioSource*> SoundEnemies;
    engine::AudioSource* ClickButton = nullptr;
    engine::AudioSource* SoundBulletPlayer = nullptr;
    engine::AudioSource* SoundBG = nullptr;
    engine::AudioSource* SoundPlayer = nullptr;
    std::array<engine::AudioSource*, 5> SoundEffects{};

    void Awake() override;
    void OnDestroy() override;

    // Starts the screen's track from its beginning (SHOP: the current track again); a value
    // outside the four clears the track. With "music" off the track is set but not started.
    void PlaySoundBg(Scene scene);
    void PlayClickButton();
    // 0: the ship is destroyed; 1: a weapon bonus is caught; other ids clear the source.
    void PlaySoundPlayer(int32_t id);
    // The gun of weapon kind `id`; a kind without a clip clears the source.
    void PlaySoundBulletPlayer(int32_t id);
    // 0: an enemy is hit; 1: an enemy dies; other ids clear the chosen source and start nothing.
    void PlaySoundEnemy(int32_t id);
    // A coin or food caught, the rocket's blast, the shield coming up, a locked level pressed:
    // each on its own source, through PlayAudio like every sound.
    enum class Effect { Coin, Food, RocketBlast, Shield, Locked };
    void PlaySoundEffect(Effect e);

    // The music switch: off stops the track now; on starts the current track again.
    void StopMusic();
    // The music's volume follows the "musicVolume" setting at once (effects read "soundVolume"
    // as they start).
    void ApplyMusicVolume();
    void ResumeMusic(Scene current);

  private:
    void CreateSources();
    engine::AudioSource* AddSource();
};

}  // namespace game
