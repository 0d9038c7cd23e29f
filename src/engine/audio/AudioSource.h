#pragma once
// Plays one clip at a time through the world's AudioDevice. Playing follows
// the real (unscaled) clock: a paused game does not hold a sound back.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioDevice;

class AudioSource final : public Component {
  public:
    AudioSource() = default;
    explicit AudioSource(std::shared_ptr<AudioClip> clip) : clip_(std::move(clip)) {}
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A new clip (or none) stops the sound this source is playing.
    void SetClip(std::shared_ptr<AudioClip> clip);

    // 0..1; values outside are clamped. Applies at once to a playing sound.
    float volume() const { return volume_; }
    void SetVolume(float v);
    // A muted source goes on "playing" silently.
    bool mute() const { return mute_; }
    void SetMute(bool m);
    // Read at Play: a looping source plays until stopped.
    bool loop = false;

    // Starts the clip from its beginning. Without a clip, or while the object is inactive or
    // the source disabled, nothing starts. A clip that waits to be rendered starts at the first
    // Update once it is (and counts as playing until then).
    void Play();
    void Stop();
    bool isPlaying() const;

    // Volume the device should apply: 0 when muted.
    float effectiveVolume() const { return mute_ ? 0.f : volume_; }

    // Slot the device keeps for this source (a mixer channel, a table row); -1 = none yet.
    int32_t deviceSlot = -1;

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // The world's device; forgets a slot that belonged to a device that was replaced.
    AudioDevice& device();
    // The device that handed out deviceSlot, if it is still the world's; nullptr otherwise.
    AudioDevice* SlotOwner() const;
    void ReleaseSlot();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.f;
    bool mute_ = false;
    bool waiting_ = false;  // played before the clip was rendered
    // Serial of the device that handed out deviceSlot (0: none).
    uint64_t slotSerial_ = 0;
};

}  // namespace engine
