#pragma once
// Sums the sounds playing into one stream of 16-bit samples that never reaches full scale.
// Where the sum would pass the ceiling a limiter lowers the gain at once, and lets it back up
// to unity over a few tens of milliseconds; below the ceiling, with the gain at rest, samples
// pass unchanged. Voices are numbered slots (a device's channels). The sound card's thread
// renders while the game's thread starts and stops voices, so every call takes the lock.
// The samples a voice reads must outlive it (Stop, or the mixer's end).

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

class Mixer final {
  public:
    // `samplesPerSecond` counts every stream sample (frames times channels): the limiter's
    // release time is measured in it.
    explicit Mixer(int samplesPerSecond);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Starts `count` samples on `voice` from their beginning, cutting off what it played.
    void Play(int voice, const int16_t* samples, size_t count, float volume, bool loop);
    void Stop(int voice);
    void SetVolume(int voice, float volume);
    bool IsPlaying(int voice) const;

    // Fills `out` with the next `count` samples of the mix.
    void Render(int16_t* out, size_t count);

    // The highest sample the mix sends out.
    static constexpr double kCeiling = 32767.0 * 0.89;  // about -1 dB

  private:
    struct Voice {
        const int16_t* samples = nullptr;
        size_t count = 0;
        size_t position = 0;
        float volume = 1.f;
        bool loop = false;
        bool playing = false;
    };

    mutable std::mutex lock_;
    std::vector<Voice> voices_;
    std::vector<float> sum_;  // the unlimited mix of one Render
    double gain_ = 1.0;
    double release_;  // share of the way back to unity gain per sample
};

}  // namespace engine
