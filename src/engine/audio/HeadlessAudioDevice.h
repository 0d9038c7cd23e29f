#pragma once
// Audio without sound, for tests, tools and --headless (and as the fallback of
// the desktop front end). Keeps "playing" deterministically: a sound lasts its
// clip's length in the world's real (unscaled) time; a looping one lasts until
// stopped.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class HeadlessAudioDevice final : public AudioDevice {
  public:
    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    bool IsPlaying(const AudioSource& source) const override;
    void UpdateVolume(AudioSource& /*source*/) override {}
    void Release(AudioSource& source) override;
    const char* name() const override { return "headless"; }

    // Sounds started since creation (muted ones included).
    int64_t playsStarted() const { return playsStarted_; }
    // Sources holding a slot.
    int sourceCount() const { return static_cast<int>(slots_.size() - free_.size()); }

  private:
    struct Slot {
        bool playing = false;
        bool loop = false;
        double end = 0;  // unscaled world time at which a non-looping sound ends
    };
    std::vector<Slot> slots_;
    std::vector<int32_t> free_;
    int64_t playsStarted_ = 0;
};

}  // namespace engine
