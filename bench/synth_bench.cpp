// Start-up cost of synthesising every sound and music track of the game.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "scene/SoundBank.h"

// Synthesises the whole bank five times in one process, prints the first run's time and the
// fastest, and turns the first into the exit status.
int main() {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    size_t samples = 0;
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        const game::SoundBank bank = game::BuildSoundBank();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // Reset each run, so the printed total covers one bank, not five.
        samples = 0;
        for (const auto& clip : bank.clips) samples += clip->Samples().SampleCount();
    }
    // Must be read before the sort, which moves the fastest run to the front.
    const double first = ms.front();
    std::sort(ms.begin(), ms.end());
    std::printf("synth bank: %.1f ms\n", first);
    std::printf("synth bank (best of %zu): %.1f ms, %zu samples\n", ms.size(), ms.front(), samples);
    return first < 200.0 ? 0 : 1;
}
