/*
 * Forwards a source's playback to the world's AudioDevice and keeps the slot that device handed
 * out. A slot counts only together with its device's serial: starting a sound goes through
 * device(), which drops a stale slot, while the other calls use SlotOwner and leave the device
 * alone when the serials differ. A clip still to be rendered sets waiting_, and Update starts it
 * later.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <atomic>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

AudioDevice::AudioDevice() {
    // Process-wide, as addresses are; atomic, as devices may be made on several threads. Only
    // compared for equality, so the numbers themselves never reach a result.
    static std::atomic<uint64_t> next{0};
    // Serials start at 1, leaving 0 for a source that holds no slot.
    serial_ = next.fetch_add(1, std::memory_order_relaxed) + 1;
}

AudioDevice& AudioDevice::Of(World& world) {
    if (auto* d = world.GetService<AudioDevice>()) return *d;
    world.SetService<AudioDevice>(std::make_shared<HeadlessAudioDevice>());
    return *world.GetService<AudioDevice>();
}

AudioSource::~AudioSource() {
    ReleaseSlot();
}

AudioDevice& AudioSource::device() {
    AudioDevice& d = AudioDevice::Of(world());
    // A number from a replaced device could name another source's slot in the new one, so it is
    // forgotten without calling Release.
    if (slotSerial_ != d.serial()) {
        deviceSlot = -1;
        slotSerial_ = d.serial();
    }
    return d;
}

AudioDevice* AudioSource::SlotOwner() const {
    if (deviceSlot < 0 || slotSerial_ == 0) return nullptr;
    AudioDevice* d = world().GetService<AudioDevice>();
    return d && d->serial() == slotSerial_ ? d : nullptr;
}

// OnDestroy and the destructor both come here; the second call finds deviceSlot at -1 and does not
// reach world().
void AudioSource::ReleaseSlot() {
    if (AudioDevice* d = SlotOwner()) d->Release(*this);
    deviceSlot = -1;
    slotSerial_ = 0;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    waiting_ = false;
    // Stopped while clip_ still holds the old clip, since the assignment may free samples the
    // device is reading.
    if (AudioDevice* d = SlotOwner()) d->Stop(*this);
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.f, 1.f);
    if (AudioDevice* d = SlotOwner()) d->UpdateVolume(*this);
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    if (AudioDevice* d = SlotOwner()) d->UpdateVolume(*this);
}

void AudioSource::Play() {
    if (!clip_) return;
    if (!isActiveAndEnabled()) {
        LogDebug("audio: '{}' not played: its source on '{}' is inactive", clip_->Name(),
                 gameObject().name());
        return;
    }
    waiting_ = clip_->waitsToRender();
    if (waiting_) {
        if (AudioDevice* d = SlotOwner()) d->Stop(*this);  // what it played before
        return;
    }
    device().Play(*this);
}

void AudioSource::Update() {
    if (!waiting_ || !clip_ || clip_->waitsToRender()) return;
    waiting_ = false;
    device().Play(*this);
}

void AudioSource::Stop() {
    waiting_ = false;
    if (AudioDevice* d = SlotOwner()) d->Stop(*this);
}

bool AudioSource::isPlaying() const {
    if (waiting_) return true;
    const AudioDevice* d = SlotOwner();
    return d && d->IsPlaying(*this);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    ReleaseSlot();
}

}  // namespace engine
