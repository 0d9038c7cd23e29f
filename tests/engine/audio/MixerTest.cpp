#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/Mixer.h"

using namespace engine;

namespace {

constexpr int kRate = 44100;

// A square wave at full scale: the loudest clip a recipe can make.
std::vector<int16_t> Square(double hz, double seconds, int16_t level = 32767) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] =
            std::fmod(static_cast<double>(i) * hz / kRate, 1.0) < 0.5 ? level : static_cast<int16_t>(-level);
    return s;
}

int Peak(const std::vector<int16_t>& out) {
    int peak = 0;
    for (int16_t v : out) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

}  // namespace

// A busy stretch of a level: looping music, the gun every 80 ms, a dozen enemy sounds at once
// and explosions, all at full scale, over 15 s rendered in the device's 1024-sample buffers.
TEST(MixerTest, ABusyStretchNeverReachesFullScale) {
    Mixer mixer(kRate);
    const auto music = Square(110, 2.0);
    const auto gun = Square(880, 0.12);
    const auto hit = Square(1320, 0.08);
    const auto blast = Square(60, 0.9);
    mixer.Play(0, music.data(), music.size(), 1.f, /*loop=*/true);
    std::vector<int16_t> out(1024);
    int peak = 0, fullScale = 0, nonSilent = 0;
    for (int buffer = 0; buffer < 15 * kRate / 1024; ++buffer) {
        if (buffer % 3 == 0) mixer.Play(1, gun.data(), gun.size(), 0.5f, false);
        if (buffer % 5 == 0)
            for (int v = 2; v < 14; ++v) mixer.Play(v, hit.data(), hit.size(), 1.f, false);
        if (buffer % 40 == 0) mixer.Play(14, blast.data(), blast.size(), 1.f, false);
        mixer.Render(out.data(), out.size());
        peak = std::max(peak, Peak(out));
        for (int16_t v : out) {
            fullScale += std::abs(static_cast<int>(v)) >= 32767;
            nonSilent += v != 0;
        }
    }
    EXPECT_EQ(fullScale, 0);
    EXPECT_LE(peak, 29163);  // about -1 dB
    EXPECT_GT(peak, 20000);  // still loud
    EXPECT_GT(nonSilent, 15 * kRate / 2);
    EXPECT_TRUE(mixer.IsPlaying(0));  // the music loops on
}

// Below the ceiling the mix is the plain sum: one quiet sound, and two that add up.
TEST(MixerTest, QuietSoundsPassUnchanged) {
    Mixer mixer(kRate);
    const auto a = Square(440, 0.1, 8000);
    const auto b = Square(440, 0.05, 4000);
    mixer.Play(3, a.data(), a.size(), 1.f, false);
    mixer.Play(5, b.data(), b.size(), 0.5f, false);
    std::vector<int16_t> out(a.size() + 100);
    mixer.Render(out.data(), out.size());
    for (size_t i = 0; i < a.size(); ++i) {
        const int want = a[i] + (i < b.size() ? static_cast<int>(std::lround(0.5 * b[i])) : 0);
        ASSERT_EQ(out[i], want) << "sample " << i;
    }
    for (size_t i = a.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "after the end, sample " << i;
    EXPECT_FALSE(mixer.IsPlaying(3));
    EXPECT_FALSE(mixer.IsPlaying(5));
}

// After a loud moment the gain comes back: a quiet sound played later is heard at its level.
TEST(MixerTest, TheGainRecoversAfterALoudMoment) {
    Mixer mixer(kRate);
    const auto loud = Square(100, 0.2);
    for (int v = 0; v < 8; ++v) mixer.Play(v, loud.data(), loud.size(), 1.f, false);
    std::vector<int16_t> out(kRate);
    mixer.Render(out.data(), out.size());
    const auto quiet = Square(440, 0.1, 6000);
    mixer.Play(9, quiet.data(), quiet.size(), 1.f, false);
    mixer.Render(out.data(), quiet.size());
    out.resize(quiet.size());
    EXPECT_EQ(Peak(out), 6000);
}

// Volume, stop and mute act on a sound that plays; voices unknown to the mixer are ignored.
TEST(MixerTest, VolumeStopAndUnknownVoices) {
    Mixer mixer(kRate);
    const auto tone = Square(440, 1.0, 10000);
    mixer.Play(0, tone.data(), tone.size(), 1.f, true);
    std::vector<int16_t> out(512);
    mixer.Render(out.data(), out.size());
    EXPECT_EQ(Peak(out), 10000);
    mixer.SetVolume(0, 0.f);  // muted: goes on playing silently
    mixer.Render(out.data(), out.size());
    EXPECT_EQ(Peak(out), 0);
    EXPECT_TRUE(mixer.IsPlaying(0));
    mixer.SetVolume(0, 0.25f);
    mixer.Render(out.data(), out.size());
    EXPECT_EQ(Peak(out), 2500);
    mixer.Stop(0);
    EXPECT_FALSE(mixer.IsPlaying(0));
    mixer.Render(out.data(), out.size());
    EXPECT_EQ(Peak(out), 0);
    mixer.Stop(-1);
    mixer.Stop(99);
    mixer.SetVolume(99, 1.f);
    EXPECT_FALSE(mixer.IsPlaying(99));
    mixer.Play(-1, tone.data(), tone.size(), 1.f, false);
    mixer.Play(2, nullptr, 100, 1.f, false);
    EXPECT_FALSE(mixer.IsPlaying(2));
}
