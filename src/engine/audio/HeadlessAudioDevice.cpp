/*
 * Imitates playback with a table of slots and the world's clock: Play notes when the sound would
 * end, IsPlaying compares that with the present time, and Release puts the slot on a free list for
 * reuse.
 */
#include "engine/audio/HeadlessAudioDevice.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace engine {

void HeadlessAudioDevice::Play(AudioSource& source) {
    if (source.deviceSlot < 0) {
        if (!free_.empty()) {
            source.deviceSlot = free_.back();
            free_.pop_back();
        } else {
            source.deviceSlot = static_cast<int32_t>(slots_.size());
            slots_.emplace_back();
        }
    }
    const double length = source.clip() ? source.clip()->LengthSeconds() : 0.0;
    Slot& s = slots_[source.deviceSlot];
    s.playing = length > 0;
    s.loop = source.loop;
    s.end = source.world().unscaledTime() + length;
    ++playsStarted_;
}

void HeadlessAudioDevice::Stop(AudioSource& source) {
    if (source.deviceSlot >= 0) slots_[source.deviceSlot].playing = false;
}

bool HeadlessAudioDevice::IsPlaying(const AudioSource& source) const {
    if (source.deviceSlot < 0) return false;
    const Slot& s = slots_[source.deviceSlot];
    // The playing flag stays set after a sound runs out, so the clock decides: a 2 s clip started
    // at 10 s plays until 12 s.
    return s.playing && (s.loop || source.world().unscaledTime() < s.end);
}

void HeadlessAudioDevice::Release(AudioSource& source) {
    if (source.deviceSlot < 0) return;
    slots_[source.deviceSlot] = Slot{};
    free_.push_back(source.deviceSlot);
    source.deviceSlot = -1;
}

}  // namespace engine
