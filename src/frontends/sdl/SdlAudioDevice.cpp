#include "frontends/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/audio/AudioSource.h"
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
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!failure.empty()) {
        LogInfo("audio: no sound device ({}); playing silently", failure);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    LogDebug("audio: {} Hz, format {:#x}, {} channel(s), driver {}", frequency, format, channels,
             SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    return std::shared_ptr<SdlAudioDevice>(new SdlAudioDevice(frequency, format, channels));
}

SdlAudioDevice::SdlAudioDevice(int frequency, uint16_t format, int outputChannels)
    : frequency_(frequency), format_(format), outputChannels_(outputChannels) {
    channels_ = Mix_AllocateChannels(kChannelStep);
    for (int ch = channels_ - 1; ch >= 0; --ch) freeChannels_.push_back(ch);
}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const std::shared_ptr<const AudioBuffer>& buffer) {
    auto it = chunks_.find(buffer.get());
    if (it != chunks_.end()) return it->second.chunk;

    Converted& c = chunks_[buffer.get()];
    c.keep = buffer;
    if (buffer->samples.empty()) return nullptr;
    const auto bytes = static_cast<int>(buffer->samples.size() * sizeof(int16_t));
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, buffer->sampleRate, format_,
                          static_cast<Uint8>(outputChannels_), frequency_) < 0) {
        LogWarn("audio: cannot convert a {} Hz clip: {}", buffer->sampleRate, SDL_GetError());
        return nullptr;
    }
    Uint8* mem = nullptr;
    Uint32 len = 0;
    if (cvt.needed) {
        c.data.resize(static_cast<size_t>(bytes) * cvt.len_mult);
        std::memcpy(c.data.data(), buffer->samples.data(), bytes);
        cvt.buf = c.data.data();
        cvt.len = bytes;
        if (SDL_ConvertAudio(&cvt) != 0) {
            LogWarn("audio: clip conversion failed: {}", SDL_GetError());
            c.data.clear();
            return nullptr;
        }
        c.data.resize(cvt.len_cvt);
        c.data.shrink_to_fit();
        mem = c.data.data();
        len = static_cast<Uint32>(c.data.size());
    } else {
        // The mixer reads the samples in place; `keep` holds them.
        mem = reinterpret_cast<Uint8*>(const_cast<int16_t*>(buffer->samples.data()));
        len = static_cast<Uint32>(bytes);
    }
    c.chunk = Mix_QuickLoad_RAW(mem, len);
    if (!c.chunk) LogWarn("audio: cannot make a mixer chunk: {}", Mix_GetError());
    return c.chunk;
}

int32_t SdlAudioDevice::TakeChannel() {
    if (freeChannels_.empty()) {
        const int before = channels_;
        channels_ = Mix_AllocateChannels(channels_ + kChannelStep);
        for (int ch = channels_ - 1; ch >= before; --ch) freeChannels_.push_back(ch);
        if (freeChannels_.empty()) return -1;
    }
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
    Mix_HaltChannel(ch);
    Mix_Chunk* chunk = source.clip() ? ChunkFor(source.clip()->Buffer()) : nullptr;
    if (!chunk) return;
    Mix_Volume(ch, static_cast<int>(std::lround(source.effectiveVolume() * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(ch, chunk, source.loop ? -1 : 0) < 0)
        LogWarn("audio: cannot play '{}': {}", source.clip()->Name(), Mix_GetError());
}

void SdlAudioDevice::Stop(AudioSource& source) {
    if (source.deviceSlot >= 0) Mix_HaltChannel(source.deviceSlot);
}

bool SdlAudioDevice::IsPlaying(const AudioSource& source) const {
    return source.deviceSlot >= 0 && Mix_Playing(source.deviceSlot) != 0;
}

void SdlAudioDevice::UpdateVolume(AudioSource& source) {
    if (source.deviceSlot >= 0)
        Mix_Volume(source.deviceSlot,
                   static_cast<int>(std::lround(source.effectiveVolume() * MIX_MAX_VOLUME)));
}

void SdlAudioDevice::Release(AudioSource& source) {
    if (source.deviceSlot < 0) return;
    Mix_HaltChannel(source.deviceSlot);
    freeChannels_.push_back(source.deviceSlot);
    source.deviceSlot = -1;
}

}  // namespace engine
