/*
 * Adds the playing voices into a float buffer, then runs the sum through a limiter into 16-bit
 * output. Play, Stop and SetVolume change the voice table that Render reads, all under one lock.
 * Voice positions and the limiter's gain carry over between Render calls, so the stream continues
 * across buffers.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kReleaseSeconds = 0.08;

}  // namespace

// At 88200 stream samples a second release_ is 1 - exp(-1/7056), about 0.00014; the gap to unity
// then shrinks to about 37 % in 0.08 s.
Mixer::Mixer(int samplesPerSecond)
    : release_(static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * std::max(1, samplesPerSecond))))) {
}

void Mixer::Play(int voice, const int16_t* samples, size_t count, float volume, bool loop) {
    if (voice < 0) return;
    std::lock_guard<std::mutex> hold(lock_);
    if (static_cast<size_t>(voice) >= voices_.size()) voices_.resize(static_cast<size_t>(voice) + 1);
    Voice& v = voices_[static_cast<size_t>(voice)];
    v.samples = samples;
    v.count = samples ? count : 0;
    v.position = 0;
    v.volume = std::clamp(volume, 0.f, 1.f);
    v.loop = loop;
    // An empty voice must not play: looping with no samples, it would keep Render's inner loop
    // from ever advancing.
    v.playing = v.count > 0;
}

// Render holds the same lock, so once this returns the voice's samples are no longer read.
void Mixer::Stop(int voice) {
    std::lock_guard<std::mutex> hold(lock_);
    if (voice >= 0 && static_cast<size_t>(voice) < voices_.size())
        voices_[static_cast<size_t>(voice)].playing = false;
}

void Mixer::SetVolume(int voice, float volume) {
    std::lock_guard<std::mutex> hold(lock_);
    if (voice >= 0 && static_cast<size_t>(voice) < voices_.size())
        voices_[static_cast<size_t>(voice)].volume = std::clamp(volume, 0.f, 1.f);
}

bool Mixer::IsPlaying(int voice) const {
    std::lock_guard<std::mutex> hold(lock_);
    return voice >= 0 && static_cast<size_t>(voice) < voices_.size() &&
           voices_[static_cast<size_t>(voice)].playing;
}

void Mixer::Render(int16_t* out, size_t count) {
    std::lock_guard<std::mutex> hold(lock_);
    if (sum_.size() < count) sum_.resize(count);  // once per buffer size, not per call
    std::fill_n(sum_.begin(), count, 0.f);
    for (Voice& v : voices_) {
        if (!v.playing) continue;
        size_t i = 0;
        while (i < count && v.playing) {
            // A looping voice can wrap inside one buffer: with 200 samples left and 512 wanted, it
            // adds 200, then 312 from its start.
            const size_t n = std::min(count - i, v.count - v.position);
            const int16_t* from = v.samples + v.position;
            for (size_t k = 0; k < n; ++k) sum_[i + k] += v.volume * static_cast<float>(from[k]);
            i += n;
            v.position += n;
            if (v.position >= v.count) {
                v.position = 0;
                v.playing = v.loop;
            }
        }
    }
    for (size_t i = 0; i < count; ++i) {
        const double x = sum_[i];
        const double level = std::fabs(x);
        // Two full-scale voices sum to 65534, so the gain drops to about 0.445 and 29163 goes out.
        if (level * gain_ > kCeiling) gain_ = kCeiling / level;
        out[i] = static_cast<int16_t>(std::clamp(std::lround(x * gain_), -32767L, 32767L));
        // Within half a step of a full-scale sample of unity, the gain is at rest.
        if (gain_ < 1.0) gain_ = gain_ > 1.0 - 1.0 / 65536.0 ? 1.0 : gain_ + (1.0 - gain_) * release_;
    }
}

}  // namespace engine
