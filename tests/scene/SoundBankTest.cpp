/*
 * Holds the rendered sound bank to ranges and to exact output. One bank is built for the suite,
 * and the cases read it through a const accessor. Lookup, length, peak and silence checks state
 * what a retuned sound must still meet, while the table of sample counts and hashes pins the
 * present tuning. The last case renders the bank again, once whole and once deferred, and compares
 * both with the shared one.
 */
#include "scene/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace game {
namespace {

// The bank takes a while to render; build it once for all cases.
class SoundBankTest : public ::testing::Test {
  protected:
    // Held by pointer so that rendering waits until the suite runs; a static object would render
    // during program start, even with these cases filtered out.
    static void SetUpTestSuite() { bank_ = new SoundBank(BuildSoundBank()); }
    static void TearDownTestSuite() {
        delete bank_;
        bank_ = nullptr;
    }
    static const SoundBank& Bank() { return *bank_; }

  private:
    static SoundBank* bank_;
};

SoundBank* SoundBankTest::bank_ = nullptr;

// Largest distance from zero. Samples are widened to int first, since -32768 gives 32768, which
// int16_t cannot hold. An empty buffer gives 0 and so fails the loudness check.
int Peak(const engine::AudioBuffer& b) {
    int peak = 0;
    for (int16_t s : b.samples) peak = std::max(peak, std::abs(int{s}));
    return peak;
}

// Both ends of the range are allowed. Rows are looked up by name, so their order is free.
struct Expected {
    const char* name;
    double minSec, maxSec;
};

// Each gun sound is over before that weapon's next volley (0.1 s, 0.12 s, 0.08 s apart).
constexpr Expected kClips[] = {
    {"click", 0.01, 0.15},
    {"enemy_hit", 0.02, 0.2},
    {"enemy_die", 0.1, 0.6},
    {"player_die", 0.5, 2.5},
    {"bonus_bullet", 0.1, 1.0},
    {"gun1", 0.02, 0.1},
    {"gun2", 0.02, 0.12},
    {"gun3", 0.02, 0.08},
    {"rocket_blast", 0.4, 2.5},
    {"coin", 0.05, 0.6},
    {"food", 0.05, 0.6},
    {"egg_crack", 0.02, 0.4},
    {"shield", 0.1, 1.5},
    {"locked", 0.1, 0.5},
    {"music_menu", 20.0, 40.0},
    {"music_level", 20.0, 40.0},
    {"music_gameplay", 20.0, 40.0},
};

TEST_F(SoundBankTest, EveryClipTheGameNeedsIsThereWithASaneLength) {
    for (const Expected& e : kClips) {
        const auto clip = Bank().Find(e.name);
        ASSERT_NE(clip, nullptr) << e.name;
        EXPECT_EQ(clip->Name(), e.name);
        EXPECT_EQ(clip->Samples().sampleRate, 44100) << e.name;
        EXPECT_GE(clip->LengthSeconds(), e.minSec) << e.name;
        EXPECT_LE(clip->LengthSeconds(), e.maxSec) << e.name;
    }
    EXPECT_EQ(Bank().Find("no_such_clip"), nullptr);
    EXPECT_EQ(Bank().Find(""), nullptr);
}

TEST_F(SoundBankTest, NamesAreUniqueAndEveryClipIsAudibleWithHeadroom) {
    std::set<std::string> names;
    for (const auto& clip : Bank().clips) {
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(names.insert(clip->Name()).second) << "twice: " << clip->Name();
        const int peak = Peak(clip->Samples());
        // Integer division makes the floor 8191, so 8192 is the quietest peak that passes; the
        // ceiling is 23264.57, so 23264 is the loudest.
        EXPECT_GT(peak, 32767 / 4) << clip->Name() << " is too quiet";        // above -12 dBFS
        EXPECT_LE(peak, 32767 * 0.71) << clip->Name() << " has no headroom";  // at most -3 dBFS
    }
}

TEST_F(SoundBankTest, MusicStartsAtOnceAndIsMostlySound) {
    for (const char* name : {"music_menu", "music_level", "music_gameplay"}) {
        const engine::AudioBuffer& b = Bank().Find(name)->Samples();
        const size_t firstSecond = static_cast<size_t>(b.sampleRate);
        int early = 0;
        for (size_t i = 0; i < firstSecond; ++i) early = std::max(early, std::abs(int{b.samples[i]}));
        EXPECT_GT(early, 32767 / 8) << name << " is silent at the start";
        // No long dead stretch: every half second carries sound.
        const size_t half = static_cast<size_t>(b.sampleRate / 2);
        // Windows of 22050 samples at 44100 Hz, without overlap. A tail shorter than a window is
        // not looked at: 1129401 samples make 51 windows and leave 4851.
        for (size_t start = 0; start + half <= b.samples.size(); start += half) {
            int peak = 0;
            for (size_t i = start; i < start + half; ++i) peak = std::max(peak, std::abs(int{b.samples[i]}));
            ASSERT_GT(peak, 500) << name << " silent at " << double(start) / b.sampleRate << " s";
        }
    }
}

// FNV-1a (64 bits) over the samples as little-endian 16-bit words.
uint64_t SampleHash(const engine::AudioBuffer& b) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (int16_t s : b.samples) {
        // Unsigned, so that the shift brings in no sign bits: -2 becomes 0xfffe and feeds 0xfe,
        // then 0xff. Splitting by value keeps the hash the same on any host byte order.
        const auto u = static_cast<uint16_t>(s);
        for (uint8_t byte : {static_cast<uint8_t>(u & 0xff), static_cast<uint8_t>(u >> 8)}) {
            // The xor must come before the multiply; swapped, every recorded hash would change.
            // The product wraps modulo 2^64 by design.
            h ^= byte;
            h *= 0x100000001b3ull;
        }
    }
    return h;
}

// Rows are matched to the bank's clips by position, so they must stay in bank order.
struct Rendered {
    const char* name;
    size_t samples;
    uint64_t hash;
};

// What each clip rendered when its recipe was tuned by ear: a change to the synth or to a
// recipe shows here. Retuning a sound on purpose means recording its row again.
constexpr Rendered kRendered[] = {
    {"click", 1852, 0x160f98ccb2296bedull},
    {"enemy_hit", 2646, 0x553ec880eeecad6dull},
    {"enemy_die", 10363, 0xa2a6dafe05d12ec9ull},
    {"player_die", 55125, 0xcd384946effa473aull},
    {"bonus_bullet", 17640, 0x3db71cdc4cbfb346ull},
    {"gun1", 3396, 0x79fae09b34e0fd88ull},
    {"gun2", 4101, 0x7e1baba2ad9338fcull},
    {"gun3", 3396, 0x5ef702fb83dcca30ull},
    {"rocket_blast", 57330, 0x69d7ccbea702b6c7ull},
    {"coin", 13230, 0xbc648202b4ff9473ull},
    {"food", 6615, 0x5a8c0c3390c40b90ull},
    {"locked", 9702, 0x2b2281d0af75be1full},
    {"egg_crack", 4586, 0xc4a5ce05e72d7ebaull},
    {"shield", 26460, 0xb24ddaa15e84b3f1ull},
    {"music_menu", 1512000, 0x9f0dc8e19f7322edull},
    {"music_level", 1344000, 0x9ce093f359d9aa85ull},
    {"music_gameplay", 1129401, 0x05a48e67445db020ull},
};

TEST_F(SoundBankTest, EveryClipRendersTheSamplesItWasTunedWith) {
    ASSERT_EQ(Bank().clips.size(), std::size(kRendered));
    for (size_t i = 0; i < std::size(kRendered); ++i) {
        const Rendered& want = kRendered[i];
        SCOPED_TRACE(want.name);
        const auto& clip = *Bank().clips[i];
        EXPECT_EQ(clip.Name(), want.name);
        const uint64_t hash = SampleHash(clip.Samples());
        char row[128];
        // Prints the row in the table's own form, ready to paste. Padding to 16 digits keeps
        // leading zeros.
        std::snprintf(row, sizeof row, "{\"%s\", %zu, 0x%016llxull}", clip.Name().c_str(),
                      clip.Samples().samples.size(), static_cast<unsigned long long>(hash));
        EXPECT_EQ(clip.Samples().samples.size(), want.samples) << "now " << row;
        EXPECT_EQ(hash, want.hash) << "now " << row;
    }
}

// Rebuilt, or deferred and rendered clip by clip (RenderNext, or a first play out of turn),
// the bank has the same samples.
TEST_F(SoundBankTest, RebuildingOrDeferringGivesTheSameSamples) {
    const SoundBank again = BuildSoundBank();
    const SoundBank later = BuildSoundBank(/*deferred=*/true);
    ASSERT_EQ(again.clips.size(), Bank().clips.size());
    ASSERT_EQ(later.clips.size(), Bank().clips.size());
    // Must come before any Samples() call, because that call renders a deferred clip on the spot.
    for (const auto& clip : later.clips) EXPECT_FALSE(clip->rendered()) << clip->Name();
    const auto menu = later.Find("music_menu");
    EXPECT_EQ(menu->Samples().samples, Bank().Find("music_menu")->Samples().samples);  // played first
    // The other songs take several calls, a few notes at a time.
    size_t calls = 0;
    while (later.RenderNext()) ++calls;
    // With 17 clips the bound is 25, which one call per clip could not reach.
    EXPECT_GT(calls, later.clips.size() + 2 * 4);
    for (size_t i = 0; i < again.clips.size(); ++i) {
        EXPECT_EQ(again.clips[i]->Name(), Bank().clips[i]->Name());
        EXPECT_EQ(later.clips[i]->Name(), Bank().clips[i]->Name());
        // Asked before Samples() below, which would itself render a clip that RenderNext had
        // skipped.
        EXPECT_TRUE(later.clips[i]->rendered());
        EXPECT_EQ(again.clips[i]->Samples().samples, Bank().clips[i]->Samples().samples)
            << again.clips[i]->Name();
        EXPECT_EQ(later.clips[i]->Samples().samples, Bank().clips[i]->Samples().samples)
            << later.clips[i]->Name();
    }
}

}  // namespace
}  // namespace game
