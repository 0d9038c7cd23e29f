/*
 * Checks the sound synthesizer by rendering recipes and measuring the samples, with no reference
 * recordings. Pitch is measured by counting sign changes and loudness by the highest sample in a
 * range. The tests go from single effects through mixing and note names to whole songs, where
 * several tracks of note patterns are rendered, mixed and scaled to a peak level. Most recipes
 * start from a bare tone or a plain organ, so that a test changes only the setting it is about.
 * Rendering must also be repeatable, at once or in steps.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Seconds are turned into sample positions with this rate, so it has to equal the default rate of
// the renderers. The length test checks that for effects.
constexpr int kRate = 44100;

// Sign changes in samples [begin, end); zero counts as positive.
int ZeroCrossings(const AudioBuffer& b, size_t begin, size_t end) {
    // A tone crosses zero twice in each cycle, so the count is about 2 x frequency x seconds. A
    // change exactly between two neighbouring ranges belongs to neither, which is one reason for
    // the small tolerances below.
    int n = 0;
    for (size_t i = begin + 1; i < end && i < b.samples.size(); ++i) {
        if ((b.samples[i - 1] < 0) != (b.samples[i] < 0)) ++n;
    }
    return n;
}

// Without a range the whole buffer is measured, and a range past the end is cut short. Samples are
// widened to int first, so -32768 gives 32768 without overflow. An empty range gives 0.
int Peak(const AudioBuffer& b, size_t begin = 0, size_t end = SIZE_MAX) {
    int peak = 0;
    for (size_t i = begin; i < end && i < b.samples.size(); ++i)
        peak = std::max(peak, std::abs(int{b.samples[i]}));
    return peak;
}

// With no attack and no decay, the length is exactly the sustain and the tone does not fade in or
// out.
SoundRecipe Tone(Waveform wave, float hz, float seconds) {
    SoundRecipe r;
    r.wave = wave;
    r.frequencyHz = hz;
    r.attackSec = 0.f;
    r.sustainSec = seconds;
    r.decaySec = 0.f;
    return r;
}

// ---- Effects ---------------------------------------------------------------

TEST(SynthSound, SameRecipeGivesSameSamplesAndSeedChangesNoise) {
    // Many settings are switched on together, so state left over from an earlier render in any of
    // these stages would make the two results differ.
    SoundRecipe busy = Tone(Waveform::Noise, 700.f, 0.2f);
    busy.slideOctavesPerSec = -2.f;
    busy.vibratoDepth = 0.1f;
    busy.vibratoHz = 12.f;
    busy.repeatSec = 0.05f;
    busy.lowPassHz = 3000.f;
    busy.highPassHz = 200.f;
    busy.punch = 0.5f;
    busy.decaySec = 0.1f;
    for (Waveform w :
         {Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Sine, Waveform::Noise}) {
        busy.wave = w;
        const AudioBuffer a = RenderSound(busy);
        const AudioBuffer b = RenderSound(busy);
        EXPECT_EQ(a.samples, b.samples) << "waveform " << int(w);
        // Equal buffers could also both be silent, so a minimum loudness is checked as well.
        EXPECT_GT(Peak(a), 1000) << "waveform " << int(w);
    }
    busy.wave = Waveform::Noise;
    SoundRecipe other = busy;
    other.seed = busy.seed + 1;
    EXPECT_NE(RenderSound(busy).samples, RenderSound(other).samples);
}

TEST(SynthSound, LengthIsAttackPlusSustainPlusDecay) {
    struct Case {
        float attack, sustain, decay;
    };
    // The cases leave out stages in turn, and one has stages that are no whole number of samples:
    // 0.0223 s in all is 983.43 samples. The tolerance of one sample allows for that rounding.
    const Case cases[] = {{0.f, 0.1f, 0.f},  {0.01f, 0.02f, 0.03f},
                          {0.f, 0.f, 0.25f}, {0.0033f, 0.0071f, 0.0119f},
                          {0.5f, 0.f, 0.5f}, {0.f, 0.f, 0.f}};
    for (const Case& c : cases) {
        SoundRecipe r = Tone(Waveform::Square, 300.f, c.sustain);
        r.attackSec = c.attack;
        r.decaySec = c.decay;
        const AudioBuffer b = RenderSound(r);
        const double expected = (double{c.attack} + c.sustain + c.decay) * kRate;
        EXPECT_NEAR(static_cast<double>(b.samples.size()), expected, 1.0)
            << c.attack << " + " << c.sustain << " + " << c.decay;
        EXPECT_EQ(b.sampleRate, kRate);
    }
    SoundRecipe negative = Tone(Waveform::Square, 300.f, 0.1f);
    negative.attackSec = -1.f;
    negative.decaySec = -1.f;
    // Negative stages count as zero, which leaves 0.1 s: 4410 samples at the default rate and 800
    // at 8000 Hz.
    EXPECT_EQ(RenderSound(negative).samples.size(), 4410u);
    EXPECT_EQ(RenderSound(negative, 8000).samples.size(), 800u);
}

TEST(SynthSound, EnvelopeRisesHoldsWithPunchAndFallsToSilence) {
    SoundRecipe r = Tone(Waveform::Square, 200.f, 0.1f);
    r.attackSec = 0.05f;
    r.decaySec = 0.1f;
    r.punch = 0.4f;
    r.volume = 0.5f;
    const AudioBuffer b = RenderSound(r);
    // The division gives 44 samples, slightly less than a true millisecond. The ranges below
    // therefore start a little early: 50 ms is sample 2200, while the attack ends at 2205.
    const size_t ms = kRate / 1000;
    // The square wave itself starts high, so a first sample of 0 comes from the attack.
    EXPECT_EQ(b.samples.front(), 0);
    EXPECT_LT(Peak(b, 0, 5 * ms), Peak(b, 40 * ms, 50 * ms));  // rising
    // Punch lifts the start of the sustain to volume * (1 + punch) and fades by its end.
    EXPECT_NEAR(Peak(b, 50 * ms, 52 * ms), 0.5 * 1.4 * 32767, 400);
    // The level has come down from about 22937 to about 16384. The range stops at sample 6600,
    // just before the decay begins at 6615.
    EXPECT_NEAR(Peak(b, 148 * ms, 150 * ms), 0.5 * 32767, 400);
    EXPECT_LT(Peak(b, b.samples.size() - ms, b.samples.size()), 0.02 * 32767);  // nearly silent at the end
}

TEST(SynthSound, OverloudSoundSaturatesInsteadOfWrapping) {
    SoundRecipe r = Tone(Waveform::Square, 250.f, 0.05f);
    // Even when the punch has faded, the level is four times full scale, so every sample has to
    // sit at one of the two limits.
    r.volume = 4.f;
    r.punch = 1.f;
    const AudioBuffer b = RenderSound(r);
    ASSERT_FALSE(b.samples.empty());
    for (int16_t s : b.samples) ASSERT_TRUE(s == 32767 || s == -32768) << s;
    EXPECT_EQ(b.samples.front(), 32767);  // a square starts high; a wrap would turn it negative
}

TEST(SynthSound, PitchMatchesFrequency) {
    const AudioBuffer b = RenderSound(Tone(Waveform::Sine, 441.f, 1.f));
    // 441 cycles with two crossings each make 882. The tolerance covers the first and last sample.
    EXPECT_NEAR(ZeroCrossings(b, 0, b.samples.size()), 882, 2);
    const AudioBuffer square = RenderSound(Tone(Waveform::Square, 100.f, 1.f));
    EXPECT_NEAR(ZeroCrossings(square, 0, square.samples.size()), 200, 2);
}

TEST(SynthSound, SlideMovesPitchTheWayItSays) {
    struct Case {
        const char* name;
        float slide, deltaSlide;
        int sign;  // +1: more crossings in the second half
    };
    // The second number changes the slide as time goes on. In the last case it starts at +2 and
    // loses 20 per second, so it turns downwards after 0.1 s and the pitch falls for the other 0.4
    // s.
    const Case cases[] = {{"slide up", 2.f, 0.f, +1},
                          {"slide down", -2.f, 0.f, -1},
                          {"accelerating up", 0.f, 10.f, +1},
                          {"slide up turned down", 2.f, -20.f, -1}};
    for (const Case& c : cases) {
        SoundRecipe r = Tone(Waveform::Sine, 800.f, 0.5f);
        r.slideOctavesPerSec = c.slide;
        r.deltaSlidePerSec = c.deltaSlide;
        const AudioBuffer b = RenderSound(r);
        const size_t half = b.samples.size() / 2;
        const int first = ZeroCrossings(b, 0, half);
        const int second = ZeroCrossings(b, half, b.samples.size());
        if (c.sign > 0) {
            // The halves must differ by more than a fifth, so a rounding difference cannot pass
            // for a slide.
            EXPECT_GT(second, first * 1.2) << c.name;
        } else {
            EXPECT_LT(second * 1.2, first) << c.name;
        }
    }
}

TEST(SynthSound, SlideStopsAtTheFloorAndRepeatRestartsIt) {
    SoundRecipe floor = Tone(Waveform::Sine, 800.f, 1.f);
    // From 800 to 100 Hz is three octaves, which takes 0.15 s at this speed. The second half is
    // therefore well inside the held part, where 0.5 s at 100 Hz gives 100 crossings.
    floor.slideOctavesPerSec = -20.f;
    floor.minFrequencyHz = 100.f;
    const AudioBuffer held = RenderSound(floor);
    EXPECT_NEAR(ZeroCrossings(held, kRate / 2, kRate), 100, 3);  // 0.5 s at 100 Hz

    SoundRecipe repeat = Tone(Waveform::Sine, 400.f, 0.4f);
    repeat.slideOctavesPerSec = 3.f;
    repeat.repeatSec = 0.1f;
    const AudioBuffer b = RenderSound(repeat);
    // The tone of 0.4 s holds four periods of 4410 samples. If the slide did not restart, each
    // period would have clearly more crossings than the one before.
    const size_t period = kRate / 10;
    const int firstPeriod = ZeroCrossings(b, 0, period);
    for (size_t k = 1; k < 4; ++k)
        EXPECT_NEAR(ZeroCrossings(b, k * period, (k + 1) * period), firstPeriod, 2);
}

TEST(SynthSound, ArpeggioJumpsPitchOnce) {
    SoundRecipe r = Tone(Waveform::Sine, 300.f, 0.4f);
    // Twelve semitones are one octave, so the frequency doubles from 300 to 600 Hz at sample 8820.
    r.arpeggioSemitones = 12.f;
    r.arpeggioSec = 0.2f;
    const AudioBuffer b = RenderSound(r);
    const size_t jump = kRate / 5;
    EXPECT_NEAR(ZeroCrossings(b, 0, jump), 120, 2);                 // 0.2 s at 300 Hz
    EXPECT_NEAR(ZeroCrossings(b, jump, b.samples.size()), 240, 3);  // 0.2 s at 600 Hz
}

TEST(SynthSound, LowPassDullsAndHighPassThinsNoise) {
    const SoundRecipe plain = Tone(Waveform::Noise, 5000.f, 0.3f);
    SoundRecipe low = plain;
    low.lowPassHz = 500.f;
    SoundRecipe high = plain;
    high.highPassHz = 8000.f;
    const AudioBuffer p = RenderSound(plain), l = RenderSound(low), h = RenderSound(high);
    const int np = ZeroCrossings(p, 0, p.samples.size());
    // Noise has no fixed pitch, so the filters are judged against the unfiltered sound: the low
    // pass must at least halve its crossings and the high pass must add some.
    EXPECT_LT(ZeroCrossings(l, 0, l.samples.size()) * 2, np);
    EXPECT_GT(ZeroCrossings(h, 0, h.samples.size()), np);
}

// ---- Mixing ----------------------------------------------------------------

TEST(SynthMix, SaturatesAndGrowsTarget) {
    AudioBuffer target;
    target.samples = {30000, -30000, 100, 0};
    AudioBuffer source;
    source.samples = {30000, -30000, 200, -5, 7};
    // The first sum is 60000 and is held at 32767, the second at -32768. The source is one sample
    // longer, so the target grows and takes over the final 7.
    MixInto(target, source, 0, 1.f);
    EXPECT_EQ(target.samples, (std::vector<int16_t>{32767, -32768, 300, -5, 7}));

    AudioBuffer offset;
    // Starting at 2 in an empty target fills the gap with zeros. At half gain -5 becomes -2.5 and
    // then -3, and 7 becomes 3.5 and then 4: halves round away from zero.
    MixInto(offset, source, 2, 0.5f);
    EXPECT_EQ(offset.samples, (std::vector<int16_t>{0, 0, 15000, -15000, 100, -3, 4}));

    AudioBuffer huge;
    huge.samples = {1, -1};
    // The products lie far outside the range of an int, so they have to be limited before they are
    // turned into integers.
    MixInto(huge, source, 0, 1e9f);
    EXPECT_EQ(huge.samples[0], 32767);
    EXPECT_EQ(huge.samples[1], -32768);
    MixInto(huge, source, 0, std::nanf(""));  // a bad gain adds nothing
    EXPECT_EQ(huge.samples[0], 32767);
}

TEST(SynthMix, NormalizePeakScalesToTheLevelAndLeavesSilenceAlone) {
    AudioBuffer b;
    b.samples = {1000, -4000, 2000};
    // The loudest sample is the negative one. It goes from 4000 to a quarter of 32767, about 8192,
    // and the others grow by the same factor of 2.048.
    NormalizePeak(b, 0.25f);
    EXPECT_EQ(b.samples, (std::vector<int16_t>{2048, -8192, 4096}));
    AudioBuffer silent;
    silent.samples = {0, 0};
    // The peak is 0 here, so there is no factor that could reach the level and the samples must
    // stay as they are.
    NormalizePeak(silent, 0.5f);
    EXPECT_EQ(silent.samples, (std::vector<int16_t>{0, 0}));
}

// ---- Notes and songs -------------------------------------------------------

TEST(SynthNotes, NamesGiveEqualTemperedFrequencies) {
    struct Case {
        const char* name;
        float hz;
    };
    // Two spellings of one pitch must agree. The octave number goes with the letter before the
    // flat is applied, so Cb5 is the same note as B4. C0 and B8 are the lowest and highest names
    // tried.
    const Case cases[] = {{"A4", 440.f},     {"A3", 220.f},     {"C4", 261.626f}, {"C#4", 277.183f},
                          {"Db4", 277.183f}, {"Bb4", 466.164f}, {"B4", 493.883f}, {"Cb5", 493.883f},
                          {"C0", 16.352f},   {"B8", 7902.13f},  {"E2", 82.407f}};
    for (const Case& c : cases) EXPECT_NEAR(NoteFrequency(c.name), c.hz, c.hz * 1e-4) << c.name;
    // A bad name is reported by a negative number, not by an exception. Lower case, a missing
    // octave, octaves outside 0 to 8 and extra characters are all refused, as are the pattern's
    // signs for hold and rest.
    for (const char* bad : {"", "A", "H4", "a4", "C9", "C-1", "C#", "Cx4", "C44", "-", "."}) {
        EXPECT_LT(NoteFrequency(bad), 0.f) << bad;
    }
}

class SynthSong : public ::testing::Test {
  protected:
    // A plain organ: full level while held, no tail.
    static Instrument Organ() {
        // Full gate and no release make a note fill its steps exactly, so the steps after it can
        // be checked for a peak of precisely 0.
        Instrument ins;
        ins.wave = Waveform::Square;
        ins.attackSec = 0.f;
        ins.decaySec = 0.f;
        ins.sustainLevel = 1.f;
        ins.releaseSec = 0.f;
        ins.gate = 1.f;
        ins.volume = 0.5f;
        return ins;
    }
    // 120 BPM, one step per beat: every step lasts 0.5 s.
    static SongRecipe Song(std::initializer_list<std::string> patterns, int repeat = 1) {
        SongRecipe song;
        song.tempoBpm = 120.f;
        song.repeat = repeat;
        for (const std::string& p : patterns) song.tracks.push_back({Organ(), p, 1});
        return song;
    }
    static constexpr size_t kStep = kRate / 2;
    static int StepPeak(const AudioBuffer& b, size_t step) {
        return Peak(b, step * kStep, (step + 1) * kStep);
    }
};

TEST_F(SynthSong, RestsAreSilentAndHoldsSustain) {
    // The bar sign takes up no step, which leaves nine. A hold that follows a rest has no note to
    // prolong and stays silent, as in the second and the last step.
    const AudioBuffer b = RenderSong(Song({". - C4 - - . E4 | . -"}));
    ASSERT_EQ(b.samples.size(), 9 * kStep);
    const bool sounding[] = {false, false, true, true, true, false, true, false, false};
    for (size_t step = 0; step < 9; ++step) {
        if (sounding[step]) {
            EXPECT_GT(StepPeak(b, step), 10000) << "step " << step;
        } else {
            EXPECT_EQ(StepPeak(b, step), 0) << "step " << step;
        }
    }
}

TEST_F(SynthSong, HeldNoteIsOneNoteAndRepeatedNotesRestart) {
    // "C4 - " plays one 1 s note; "C4 C4" two 0.5 s notes. With a short gate the
    // restart leaves a gap, a hold does not.
    SongRecipe held = Song({"C4 - ."});
    SongRecipe twice = Song({"C4 C4 ."});
    // At a gate of 0.8 the single 0.5 s note stops after 0.4 s. The held note lasts 1 s and sounds
    // for 0.8 s, so it covers the place where the other has its gap.
    held.tracks[0].instrument.gate = twice.tracks[0].instrument.gate = 0.8f;
    const AudioBuffer h = RenderSong(held), t = RenderSong(twice);
    // Ten samples are left out at both ends, so rounding of the note edges does not matter.
    const size_t gapStart = kStep * 8 / 10 + 10, gapEnd = kStep - 10;  // 0.4 s .. 0.5 s
    EXPECT_EQ(Peak(t, gapStart, gapEnd), 0);
    EXPECT_GT(Peak(h, gapStart, gapEnd), 10000);
}

TEST_F(SynthSong, MixIsNormalisedAndNeverExceedsFullScale) {
    SongRecipe loud = Song({"C4 E4 G4 C5", "C4 E4 G4 C5", "E4 G4 C5 E5", "G3 . G3 .", "C2 - - -"});
    // The plain sum of these tracks goes far beyond 16 bits. Reaching the wanted peak to within 1
    // means that the mix is scaled as a whole.
    for (TrackRecipe& t : loud.tracks) t.instrument.volume = 5.f;
    for (float peakLevel : {0.708f, 1.f, 0.25f}) {
        loud.peakLevel = peakLevel;
        const AudioBuffer b = RenderSong(loud);
        EXPECT_NEAR(Peak(b), peakLevel * 32767, 1.0) << peakLevel;
    }
}

TEST_F(SynthSong, ShortTracksStartOverUntilTheLongestEnds) {
    // The two-step track plays C4 in steps 0, 2, 4 and 6 of the eight.
    const AudioBuffer b = RenderSong(Song({". . . . . . . .", "C4 ."}));
    // The longest track sets the length, not the sum of the tracks.
    ASSERT_EQ(b.samples.size(), 8 * kStep);
    for (size_t step = 0; step < 8; ++step) {
        EXPECT_EQ(StepPeak(b, step) > 0, step % 2 == 0) << "step " << step;
    }
}

TEST_F(SynthSong, RepeatsAreIdenticalAndTailsRunOn) {
    const SongRecipe once = Song({"C4 E4 . G4"});
    SongRecipe three = once;
    three.repeat = 3;
    const AudioBuffer a = RenderSong(once), b = RenderSong(three);
    ASSERT_EQ(b.samples.size(), 3 * a.samples.size());
    // Nothing in this song rings past its end, so each pass must repeat the first one sample for
    // sample.
    for (size_t i = 0; i < b.samples.size(); ++i)
        ASSERT_EQ(b.samples[i], a.samples[i % a.samples.size()]) << i;

    // A release longer than the loop's last step carries into the next loop
    // and, after the final loop, runs past it.
    SongRecipe tail = Song({". . . C4"}, 2);
    // The note fills the last of the four steps, so its release of half a step falls entirely into
    // whatever comes next.
    tail.tracks[0].instrument.releaseSec = 0.25f;
    const AudioBuffer t = RenderSong(tail);
    // Two loops of four steps, plus 0.25 s of release after the last one, which is half a step.
    EXPECT_EQ(t.samples.size(), 8 * kStep + kStep / 2);
    EXPECT_GT(Peak(t, 4 * kStep, 4 * kStep + kStep / 4), 1000);  // start of loop 2: tail of loop 1
    // Between the end of the first tail and the second C4 in step 7 nothing may sound.
    EXPECT_EQ(Peak(t, 4 * kStep + kStep / 2 + 10, 7 * kStep), 0);
    EXPECT_GT(Peak(t, 8 * kStep, t.samples.size()), 1000);
}

TEST_F(SynthSong, StepsPerBeatAndTempoSetTheLength) {
    SongRecipe song = Song({"C4 D4 E4 F4 G4 A4 B4 C5"});
    song.tempoBpm = 150.f;
    song.tracks[0].stepsPerBeat = 4;  // 8 sixteenths at 150 BPM = 0.8 s
    EXPECT_NEAR(RenderSong(song).DurationSeconds(), 0.8, 1.0 / kRate);
    // A lower rate gives fewer samples for the same 0.8 s: 17640.
    EXPECT_NEAR(RenderSong(song, 22050).samples.size(), 0.8 * 22050, 1.0);
}

TEST_F(SynthSong, NoisyTracksAreDeterministic) {
    SongRecipe song = Song({"C6 . C6 C6", "C3 - E3 G3"});
    // Noise is the waveform most likely to depend on earlier renders, and it is mixed with a track
    // that uses vibrato and slide.
    song.tracks[0].instrument.wave = Waveform::Noise;
    song.tracks[1].instrument.vibratoSemitones = 0.3f;
    song.tracks[1].instrument.slideOctavesPerSec = -1.f;
    song.lowPassHz = 5000.f;
    EXPECT_EQ(RenderSong(song).samples, RenderSong(song).samples);
}

// Rendered a few notes at a time, a song has the same samples as rendered at once.
TEST_F(SynthSong, RenderedInStepsItIsTheSameSong) {
    SongRecipe song = Song({"C6 . C6 C6", "C3 - E3 G3 | . D3 . F3"}, 3);
    song.tracks[0].instrument.wave = Waveform::Noise;
    song.tracks[1].instrument.releaseSec = 0.7f;
    song.lowPassHz = 4000.f;
    const AudioBuffer whole = RenderSong(song);
    SongRender parts(song);
    ASSERT_EQ(parts.notes(), 11u);  // one loop's: 2 x 3 (the short track plays twice) + 5
    // These steps render 8 of the 11 notes. A step of 0 does nothing and still reports that notes
    // are left.
    const size_t steps[] = {1, 0, 3, 4};
    for (size_t n : steps) EXPECT_TRUE(parts.Step(n));
    // Only three notes remain, so asking for four finishes the work and returns false. Asking
    // again is allowed and changes nothing.
    EXPECT_FALSE(parts.Step(4));
    EXPECT_FALSE(parts.Step(4));
    EXPECT_EQ(parts.Finish().samples, whole.samples);
    EXPECT_EQ(SongRender(song).Finish().samples, whole.samples);  // Finish renders what is left
}

TEST_F(SynthSong, EmptySongIsSilentAndBadInputIsNamed) {
    EXPECT_TRUE(RenderSong(Song({})).samples.empty());
    // An empty pattern and one with only a bar sign have no steps, so the song has no length at
    // all.
    EXPECT_TRUE(RenderSong(Song({"", " | "})).samples.empty());

    try {
        // The bar sign is not counted as a token, even when it touches a note, so H4 is the
        // fourth. Tracks and tokens are both numbered from 1 in the message.
        RenderSong(Song({"C4 . .", "C4 E4 |G4 H4 C5"}));
        FAIL() << "bad note accepted";
    } catch (const std::invalid_argument& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("track 2"), std::string::npos) << what;
        EXPECT_NE(what.find("token 4"), std::string::npos) << what;
        EXPECT_NE(what.find("'H4'"), std::string::npos) << what;
    }
    SongRecipe stopped = Song({"C4"});
    // At zero beats per minute a step would never end, so the song is refused instead of rendered.
    stopped.tempoBpm = 0.f;
    EXPECT_THROW(RenderSong(stopped), std::invalid_argument);
}

}  // namespace
}  // namespace engine
