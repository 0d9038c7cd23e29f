#pragma once
// Sound through SDL2_mixer's device, mixed by our own Mixer (which never clips): each
// audio source gets a voice of its own (the set grows on demand and never shrinks) and
// each clip is converted to the device's format once, on its first play. Music is a long
// clip like any other.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBuffer.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

class Mixer;

class SdlAudioDevice final : public AudioDevice {
  public:
    // Opens the audio subsystem and the mixer at 44100 Hz. nullptr, after one info line, when
    // the machine has no usable sound device.
    static std::shared_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;

    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    bool IsPlaying(const AudioSource& source) const override;
    void UpdateVolume(AudioSource& source) override;
    void Release(AudioSource& source) override;
    const char* name() const override { return "sdl"; }

    int channelCount() const { return channels_; }

  private:
    SdlAudioDevice(int frequency, uint16_t format, int outputChannels);
    struct Converted {
        std::shared_ptr<const AudioBuffer> keep;  // keeps the key and, unconverted, the samples alive
        std::vector<int16_t> data;                // converted samples when the device wants another format
        const int16_t* samples = nullptr;         // what the mixer reads: `data` or the clip's own
        size_t count = 0;
    };
    // The clip's samples in the device's format; nullptr for an empty or unconvertible clip.
    const Converted* SamplesFor(const std::shared_ptr<const AudioBuffer>& buffer);
    void TakeChannels();
    int32_t TakeChannel();

    int frequency_;
    uint16_t format_;
    int outputChannels_;
    int channels_ = 0;
    std::vector<int32_t> freeChannels_;
    std::unique_ptr<Mixer> mixer_;
    std::unordered_map<const AudioBuffer*, Converted> converted_;
};

}  // namespace engine
