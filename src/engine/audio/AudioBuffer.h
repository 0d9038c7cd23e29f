#pragma once
// Decoded sound: signed 16-bit mono samples at a fixed rate.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct AudioBuffer {
    int sampleRate = 44100;        // samples per second
    std::vector<int16_t> samples;  // mono, full scale is +-32767

    size_t SampleCount() const { return samples.size(); }
    // Length in seconds; 0 for an empty buffer or a non-positive rate.
    double DurationSeconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

}  // namespace engine
