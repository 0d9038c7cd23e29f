#pragma once
// Where audio sources make their sound. The World holds one as a service
// (World::SetService<AudioDevice>); a source reaches it through AudioDevice::Of,
// which installs a silent HeadlessAudioDevice when none was set.

#include <cstdint>

namespace engine {

class AudioSource;
class World;

class AudioDevice {
  public:
    AudioDevice();
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Starts the source's clip from its beginning, cutting off what the source played.
    // The source has a clip.
    virtual void Play(AudioSource& source) = 0;
    // Silences the source; nothing happens when it is not playing.
    virtual void Stop(AudioSource& source) = 0;
    virtual bool IsPlaying(const AudioSource& source) const = 0;
    // The source's volume or mute flag changed; applies to the sound being played.
    virtual void UpdateVolume(AudioSource& source) = 0;
    // The source goes away: its sound stops and whatever the device kept for it is freed.
    virtual void Release(AudioSource& source) = 0;
    // Short name for the log ("headless", "sdl").
    virtual const char* name() const = 0;

    // The world's device, creating a headless one on first use when none is set.
    static AudioDevice& Of(World& world);

    // Unique among all devices ever made, so that a source can tell its device from a later one
    // that happens to live at the same address.
    uint64_t serial() const { return serial_; }

  private:
    uint64_t serial_;
};

}  // namespace engine
