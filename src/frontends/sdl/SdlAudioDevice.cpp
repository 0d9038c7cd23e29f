/*
 * Plays AudioSources through the device SDL_mixer opens, but does the mixing in Mixer, which a
 * hook calls to fill each output buffer. Open yields a device, or nullptr when the sound hardware
 * is missing or does not give 16-bit samples. Play gives a source a channel number, kept in its
 * deviceSlot, and hands Mixer the clip converted to the output format. Stop, IsPlaying and
 * UpdateVolume reach the sound through that number until Release takes it back.
 */
#include "frontends/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "frontends/sdl/QuietStderr.h"

namespace engine {

namespace {

constexpr int kChannelStep = 8;

}  // namespace

std::shared_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    std::string failure;
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) != 0) {
            failure = Mix_GetError();
            // No device object exists yet whose destructor would shut the subsystem down, so it is
            // undone here, after the error text is copied.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!failure.empty()) {
        LogInfo("audio: no sound device ({}); playing silently", failure);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may run at another rate or channel count than requested; clips are converted to
    // what is reported here.
    Mix_QuerySpec(&frequency, &format, &channels);
    LogDebug("audio: {} Hz, format {:#x}, {} channel(s), driver {}", frequency, format, channels,
             SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    // The hook writes the stream as int16_t, so any other sample format would come out as noise.
    if (format != AUDIO_S16SYS) {
        LogInfo("audio: the mixer opened with format {:#x}, not 16-bit; playing silently", format);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::shared_ptr<SdlAudioDevice>(new SdlAudioDevice(frequency, format, channels));
}

// Mixer gets the rate of interleaved samples, not of frames: 44100 Hz in stereo makes 88200 a
// second.
SdlAudioDevice::SdlAudioDevice(int frequency, uint16_t format, int outputChannels)
    : frequency_(frequency),
      format_(format),
      outputChannels_(outputChannels),
      mixer_(std::make_unique<Mixer>(frequency * outputChannels)) {
    // The mixer's own channels stay unused: the whole stream comes from our mix, which keeps
    // clear of full scale however many sounds play at once.
    Mix_AllocateChannels(0);
    // SDL calls this on its audio thread with a length in bytes: 2048 bytes are 1024 samples to
    // render.
    Mix_HookMusic(
        [](void* mixer, Uint8* stream, int len) {
            static_cast<Mixer*>(mixer)->Render(reinterpret_cast<int16_t*>(stream),
                                               static_cast<size_t>(len) / sizeof(int16_t));
        },
        mixer_.get());
    TakeChannels();
}

SdlAudioDevice::~SdlAudioDevice() {
    // Unhooking comes first: mixer_ and the converted samples are freed only after this body, when
    // no callback can still read them.
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const SdlAudioDevice::Converted* SdlAudioDevice::SamplesFor(
    const std::shared_ptr<const AudioBuffer>& buffer) {
    // The key is the buffer's address, which `keep` stops from being reused. A clip that failed
    // stays as an entry without samples, so it is neither retried nor logged again.
    auto it = converted_.find(buffer.get());
    if (it != converted_.end()) return it->second.samples ? &it->second : nullptr;

    Converted& c = converted_[buffer.get()];
    c.keep = buffer;
    if (buffer->samples.empty()) return nullptr;
    const auto bytes = static_cast<int>(buffer->samples.size() * sizeof(int16_t));
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, buffer->sampleRate, format_,
                          static_cast<Uint8>(outputChannels_), frequency_) < 0) {
        LogWarn("audio: cannot convert a {} Hz clip: {}", buffer->sampleRate, SDL_GetError());
        return nullptr;
    }
    if (cvt.needed) {
        // SDL converts in place, so the buffer needs room for the largest intermediate stage;
        // len_cvt is the final size.
        std::vector<uint8_t> bytesOut(static_cast<size_t>(bytes) * cvt.len_mult);
        std::memcpy(bytesOut.data(), buffer->samples.data(), bytes);
        cvt.buf = bytesOut.data();
        cvt.len = bytes;
        if (SDL_ConvertAudio(&cvt) != 0) {
            LogWarn("audio: clip conversion failed: {}", SDL_GetError());
            return nullptr;
        }
        c.data.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(int16_t));
        std::memcpy(c.data.data(), bytesOut.data(), c.data.size() * sizeof(int16_t));
        c.samples = c.data.data();
        c.count = c.data.size();
    } else {
        // The mixer reads the samples in place; `keep` holds them.
        c.samples = buffer->samples.data();
        c.count = buffer->samples.size();
    }
    return c.count ? &c : nullptr;
}

void SdlAudioDevice::TakeChannels() {
    const int before = channels_;
    channels_ += kChannelStep;
    // Pushed from the highest down, so that the lowest number is taken first: 0 of the initial 0
    // to 7.
    for (int ch = channels_ - 1; ch >= before; --ch) freeChannels_.push_back(ch);
}

int32_t SdlAudioDevice::TakeChannel() {
    if (freeChannels_.empty()) TakeChannels();
    const int32_t ch = freeChannels_.back();
    freeChannels_.pop_back();
    return ch;
}

void SdlAudioDevice::Play(AudioSource& source) {
    if (source.deviceSlot < 0) {
        source.deviceSlot = TakeChannel();
        if (source.deviceSlot < 0) return;
    }
    const int ch = source.deviceSlot;
    // Stopped before the clip is looked up, so a source whose clip is missing or unusable falls
    // silent.
    mixer_->Stop(ch);
    const Converted* clip = source.clip() ? SamplesFor(source.clip()->Buffer()) : nullptr;
    if (!clip) return;
    mixer_->Play(ch, clip->samples, clip->count, source.effectiveVolume(), source.loop);
}

void SdlAudioDevice::Stop(AudioSource& source) {
    mixer_->Stop(source.deviceSlot);
}

bool SdlAudioDevice::IsPlaying(const AudioSource& source) const {
    return mixer_->IsPlaying(source.deviceSlot);
}

void SdlAudioDevice::UpdateVolume(AudioSource& source) {
    mixer_->SetVolume(source.deviceSlot, source.effectiveVolume());
}

void SdlAudioDevice::Release(AudioSource& source) {
    if (source.deviceSlot < 0) return;
    // Silenced before its number is free for another source; the -1 makes a second Release do
    // nothing and the next Play take a new channel.
    mixer_->Stop(source.deviceSlot);
    freeChannels_.push_back(source.deviceSlot);
    source.deviceSlot = -1;
}

}  // namespace engine
