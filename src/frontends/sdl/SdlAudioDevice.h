#pragma once
// Sound through SDL2_mixer: each audio source gets a mixer channel of its own
// (the channel set grows on demand and never shrinks) and each clip becomes a
// mixer chunk once, on its first play. Music is a long chunk like any other.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBuffer.h"
#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine {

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
        std::vector<uint8_t> data;                // converted samples when the mixer wants another format
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioBuffer>& buffer);
    int32_t TakeChannel();

    int frequency_;
    uint16_t format_;
    int outputChannels_;
    int channels_ = 0;
    std::vector<int32_t> freeChannels_;
    std::unordered_map<const AudioBuffer*, Converted> chunks_;
};

}  // namespace engine
