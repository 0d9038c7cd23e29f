/*
 * Plays a clip through a slot on the world's audio device. A slot number has meaning only together
 * with the device that gave it, so deviceSlot and slotOwner_ are kept as a pair. HoldsSlot guards
 * the calls to the device except in Play, which fetches the current device anew.
 */
#include "platform/AudioSource.h"

#include <algorithm>

#include "platform/AudioDevice.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/headless/HeadlessAudioDevice.h"

namespace engine {

AudioDevice& AudioDevice::Of(World& world) {
    if (auto* d = world.GetService<AudioDevice>()) return *d;
    // Registers a headless device when none is set, so later calls find the same one.
    world.SetService<AudioDevice>(std::make_shared<HeadlessAudioDevice>());
    return *world.GetService<AudioDevice>();
}

AudioSource::~AudioSource() {
    ReleaseSlot();
}

AudioDevice& AudioSource::device() {
    AudioDevice& d = AudioDevice::Of(world());
    // After a change of device the old slot number is dropped.
    if (slotOwner_ != &d) {
        deviceSlot = -1;
        slotOwner_ = &d;
    }
    return d;
}

bool AudioSource::HoldsSlot() const {
    // The owner is compared with the current service before it is used, so a replaced device is
    // not called.
    return deviceSlot >= 0 && slotOwner_ && slotOwner_ == world().GetService<AudioDevice>();
}

void AudioSource::ReleaseSlot() {
    if (HoldsSlot()) slotOwner_->Release(*this);
    deviceSlot = -1;
    slotOwner_ = nullptr;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Stopped while clip_ still names the old clip.
    if (HoldsSlot()) slotOwner_->Stop(*this);
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.f, 1.f);
    if (HoldsSlot()) slotOwner_->UpdateVolume(*this);
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    if (HoldsSlot()) slotOwner_->UpdateVolume(*this);
}

void AudioSource::Play() {
    if (!clip_) return;
    if (!isActiveAndEnabled()) {
        LogDebug("audio: '{}' not played: its source on '{}' is inactive", clip_->Name(),
                 gameObject().name());
        return;
    }
    device().Play(*this);
}

void AudioSource::Stop() {
    if (HoldsSlot()) slotOwner_->Stop(*this);
}

bool AudioSource::isPlaying() const {
    return HoldsSlot() && slotOwner_->IsPlaying(*this);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    ReleaseSlot();
}

}  // namespace engine
