/*
 * Turns sound and song recipes into 16-bit samples by computing the waveforms directly. An effect
 * is made in one pass, each sample going through pitch, oscillator, optional filters, envelope and
 * conversion to 16 bits. A song goes in stages: the SongRender constructor parses the patterns
 * into one flat list of notes, Step adds notes to a float buffer that holds a single loop, and
 * Finish repeats, filters, scales and converts that loop. Step and Finish share the position next_
 * in the note list, so a note is added once however the calls are split.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kNoiseStepsPerPeriod = 32;  // noise changes 32 times per period of its pitch

// Converts a level, with 1.0 as full scale, to 16 bits. NaN and out-of-range values are dealt with
// before the cast, which is undefined for them. For example 0.5 scales to 16383.5 and gives 16384.
int16_t Saturate(double v) {
    if (std::isnan(v)) return 0;
    const double scaled = v * 32767.0;
    if (scaled >= 32767.0) return 32767;
    if (scaled <= -32768.0) return -32768;
    // Round half away from zero without a library call: this runs for every sample.
    return static_cast<int16_t>(scaled >= 0.0 ? scaled + 0.5 : scaled - 0.5);
}

// xorshift32: the same noise on every platform and standard library.
class NoiseGenerator final {
  public:
    // A xorshift state of zero stays zero for good, so seed 0 is swapped for a non-zero constant.
    explicit NoiseGenerator(uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The upper 24 bits fit a float exactly, so the result covers -1 up to just below 1
        // without rounding up to 1.
        return static_cast<float>(state_ >> 8) * (2.f / 16777216.f) - 1.f;
    }

  private:
    uint32_t state_;
};

// One waveform with a running phase; frequency may change every sample.
class Oscillator final {
  public:
    Oscillator(Waveform wave, float duty, uint32_t seed) : wave_(wave), duty_(duty), noise_(seed) {
        held_ = noise_.Next();
    }

    // Returns the value at the current phase and only then advances, so the first sample is taken
    // at phase 0. The phase is kept as a running sum, which avoids a jump in the wave when the
    // frequency changes.
    float Next(double frequencyHz, double sampleRate) {
        const double step = frequencyHz / sampleRate;
        float out = 0.f;
        switch (wave_) {
            case Waveform::Square:
                out = phase_ < duty_ ? 1.f : -1.f;
                break;
            case Waveform::Triangle:
                // Starts at the top: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
                out = static_cast<float>(4.0 * std::abs(phase_ - 0.5) - 1.0);
                break;
            case Waveform::Saw:
                out = static_cast<float>(2.0 * phase_ - 1.0);
                break;
            case Waveform::Sine:
                out = static_cast<float>(std::sin(kTwoPi * phase_));
                break;
            case Waveform::Noise:
                out = held_;
                // At 440 Hz and 44100 samples per second this adds about 0.32, so a value is held
                // for three or four samples. From 44100 / 32, about 1378 Hz, each sample gets a
                // new value and a higher pitch changes nothing.
                noisePhase_ += step * kNoiseStepsPerPeriod;
                if (noisePhase_ >= 1.0) {
                    noisePhase_ -= std::floor(noisePhase_);
                    held_ = noise_.Next();
                }
                break;
        }
        phase_ += step;
        // Taking off the floor instead of 1 brings the phase back below 1 even if one step spans
        // several periods.
        if (phase_ >= 1.0) phase_ -= std::floor(phase_);
        return out;
    }

  private:
    Waveform wave_;
    double duty_;
    double phase_ = 0.0;
    double noisePhase_ = 0.0;
    float held_ = 0.f;
    NoiseGenerator noise_;
};

// y follows x with a one-pole response; the high-pass is what the low-pass leaves.
class OnePole final {
  public:
    // A cut-off of 0 or less gives a factor of 1, which makes LowPass return its input. 1000 Hz at
    // 44100 samples per second gives about 0.133.
    OnePole(float cutoffHz, double sampleRate)
        : a_(cutoffHz > 0.f ? 1.0 - std::exp(-kTwoPi * cutoffHz / sampleRate) : 1.0) {}
    double LowPass(double x) { return y_ += a_ * (x - y_); }
    // Advances the same y_ as LowPass, so one object serves one kind of filter on one signal, with
    // one call per sample.
    double HighPass(double x) { return x - LowPass(x); }

  private:
    double a_;
    double y_ = 0.0;
};

// Rounds to the nearest sample; zero, negative and NaN times give 0.
size_t SamplesFor(double seconds, int sampleRate) {
    return seconds > 0.0 ? static_cast<size_t>(std::llround(seconds * sampleRate)) : 0;
}

// A note of a track, in steps from the start of the track's pattern.
struct PatternNote {
    int firstStep = 0;
    int steps = 1;
    float frequencyHz = 0.f;
};

struct Pattern {
    // Counts rests and holds too, so it is the pattern's length in time and not its number of
    // notes.
    int steps = 0;
    std::vector<PatternNote> notes;
};

// Bar lines separate steps like spaces do.
bool IsSeparator(char c) {
    return c == '|' || std::isspace(static_cast<unsigned char>(c));
}

// Each token other than a bar line takes one step. "C4 - . | E4" gives four steps, with C4 at step
// 0 lasting two and E4 at step 3 lasting one.
Pattern ParsePattern(const std::string& text, size_t trackIndex) {
    Pattern pattern;
    bool holding = false;  // the last step was a note or a hold of one
    size_t pos = 0;
    // Counts from 1 and skips bar lines, for the error message: in "C4 | X9" the bad token is
    // number 2.
    int token = 0;
    while (pos < text.size()) {
        if (IsSeparator(text[pos])) {
            ++pos;
            continue;
        }
        size_t end = pos;
        while (end < text.size() && !IsSeparator(text[end])) ++end;
        const std::string_view word(text.data() + pos, end - pos);
        pos = end;
        ++token;
        if (word == ".") {
            holding = false;
        } else if (word == "-") {
            // holding is true only after a note was pushed, so back() exists. Without a note to
            // hold, the step still counts and becomes a rest.
            if (holding) ++pattern.notes.back().steps;
        } else {
            const float f = NoteFrequency(word);
            if (f < 0.f) {
                throw std::invalid_argument("song track " + std::to_string(trackIndex + 1) + ", token " +
                                            std::to_string(token) + ": '" + std::string(word) +
                                            "' is not a note, '-', '.' or '|'");
            }
            pattern.notes.push_back({pattern.steps, 1, f});
            holding = true;
        }
        ++pattern.steps;
    }
    return pattern;
}

// Envelope level at time t (s) into a note whose release starts at gateSec.
double NoteLevel(const Instrument& ins, double t, double gateSec) {
    // Level while the note is held. With attack 0.1, decay 0.2 and sustain 0.5, time 0.2 is
    // halfway through the decay and gives 0.75. A stage of zero length fails its comparison, so
    // nothing is divided by zero.
    auto held = [&](double u) {
        if (u < ins.attackSec) return u / ins.attackSec;
        u -= std::max(0.f, ins.attackSec);
        if (u < ins.decaySec) return 1.0 - (1.0 - ins.sustainLevel) * u / ins.decaySec;
        return static_cast<double>(ins.sustainLevel);
    };
    if (t < gateSec) return held(t);
    if (ins.releaseSec <= 0.f) return 0.0;
    const double r = 1.0 - (t - gateSec) / ins.releaseSec;
    // The release fades from the level reached at gateSec, even in the middle of the attack, so
    // the level does not jump there.
    return r > 0.0 ? held(gateSec) * r : 0.0;
}

// Adds one note into mix at sample `start`, growing mix as needed.
void RenderNote(std::vector<float>& mix, size_t start, double gateSec, double frequencyHz,
                const Instrument& ins, uint32_t seed, int sampleRate) {
    double length = gateSec + std::max(0.f, ins.releaseSec);
    // With no sustain level the note is silent once the decay ends, so the samples after that are
    // not computed.
    if (ins.sustainLevel <= 0.f) {
        length =
            std::min(length, static_cast<double>(std::max(0.f, ins.attackSec) + std::max(0.f, ins.decaySec)));
    }
    const size_t count = SamplesFor(length, sampleRate);
    // Must come before the pointer below is taken, as resizing can move the samples.
    if (start + count > mix.size()) mix.resize(start + count, 0.f);
    float* out = mix.data() + start;
    Oscillator osc(ins.wave, ins.duty, seed);
    // A note without slide or vibrato keeps its pitch, so the power and sine per block are
    // skipped.
    const bool steady = ins.slideOctavesPerSec == 0.f && ins.vibratoSemitones == 0.f;
    const double limit = 0.5 * sampleRate;
    // Pitch and level change slowly: work them out once per block and
    // interpolate the level linearly inside it.
    constexpr size_t kBlock = 16;
    double level = NoteLevel(ins, 0.0, gateSec) * ins.volume;
    for (size_t i = 0; i < count; i += kBlock) {
        const size_t n = std::min(kBlock, count - i);
        const double t = static_cast<double>(i) / sampleRate;
        double f = frequencyHz;
        if (!steady) {
            const double octaves = ins.slideOctavesPerSec * t +
                                   ins.vibratoSemitones / 12.0 * std::sin(kTwoPi * ins.vibratoHz * t);
            f = std::clamp(frequencyHz * std::exp2(octaves), 10.0, limit);
        }
        // The level at the end of this block; the last block may be shorter than kBlock, hence n.
        const double next = NoteLevel(ins, static_cast<double>(i + n) / sampleRate, gateSec) * ins.volume;
        const double step = (next - level) / n;
        for (size_t j = 0; j < n; ++j) {
            out[i + j] += static_cast<float>(osc.Next(f, sampleRate) * level);
            level += step;
        }
        // Starts the next block from the computed level, so the rounding errors of the repeated
        // additions do not build up.
        level = next;
    }
}

}  // namespace

AudioBuffer RenderSound(const SoundRecipe& r, int sampleRate) {
    AudioBuffer out;
    out.sampleRate = sampleRate;
    if (sampleRate <= 0) return out;
    const double sr = sampleRate;
    const double attack = std::max(0.f, r.attackSec);
    const double sustain = std::max(0.f, r.sustainSec);
    const double decay = std::max(0.f, r.decaySec);
    // The borders are rounded from the summed times, not stage by stage, so the total is off by no
    // more than one rounding and the borders stay in order.
    const size_t endAttack = SamplesFor(attack, sampleRate);
    const size_t endSustain = SamplesFor(attack + sustain, sampleRate);
    const size_t total = SamplesFor(attack + sustain + decay, sampleRate);
    out.samples.resize(total);

    Oscillator osc(r.wave, r.duty, r.seed);
    OnePole low(r.lowPassHz, sr);
    OnePole high(r.highPassHz, sr);
    const double floorHz = std::max(1.0, static_cast<double>(r.minFrequencyHz));
    // Kept at or above the floor because std::clamp needs its lower bound not to exceed the upper
    // one.
    const double ceilingHz = std::max(floorHz, 0.5 * sr);
    for (size_t i = 0; i < total; ++i) {
        const double t = i / sr;
        // Only the sweep and the arpeggio restart with repeatSec; vibrato and envelope run on with
        // t.
        const double tPitch = r.repeatSec > 0.f ? std::fmod(t, static_cast<double>(r.repeatSec)) : t;
        // The sweep rate summed over time. With a slide of -2 and a change of 1, one second gives
        // -1.5 octaves, taking 440 Hz to about 156 Hz.
        double octaves = r.slideOctavesPerSec * tPitch + 0.5 * r.deltaSlidePerSec * tPitch * tPitch;
        if (r.arpeggioSec > 0.f && tPitch >= r.arpeggioSec) octaves += r.arpeggioSemitones / 12.0;
        double f = std::clamp(r.frequencyHz * std::exp2(octaves), floorHz, ceilingHz);
        if (r.vibratoDepth != 0.f) f *= 1.0 + r.vibratoDepth * std::sin(kTwoPi * r.vibratoHz * t);

        double v = osc.Next(f, sr);
        if (r.lowPassHz > 0.f) v = low.LowPass(v);
        if (r.highPassHz > 0.f) v = high.HighPass(v);

        double env;
        // Each branch is entered only when its stage has samples, so none of the divisions below
        // is by zero.
        if (i < endAttack) {
            env = static_cast<double>(i) / endAttack;
        } else if (i < endSustain) {
            // A punch of 0.5 starts the sustain at 1.5 and has fallen to 1.25 halfway through.
            env = 1.0 + r.punch * (1.0 - static_cast<double>(i - endAttack) / (endSustain - endAttack));
        } else {
            env = 1.0 - static_cast<double>(i - endSustain) / (total - endSustain);
        }
        out.samples[i] = Saturate(v * env * r.volume);
    }
    return out;
}

SongRender::SongRender(SongRecipe song, int sampleRate) : song_(std::move(song)), sampleRate_(sampleRate) {
    // Written as a negation so that a NaN tempo is refused too.
    if (!(song_.tempoBpm > 0.f)) throw std::invalid_argument("song tempo must be positive");
    // Leaves the note list empty, so Step returns false and Finish gives an empty buffer.
    if (sampleRate_ <= 0) return;
    const double beatSec = 60.0 / song_.tempoBpm;

    std::vector<Pattern> patterns;
    for (size_t k = 0; k < song_.tracks.size(); ++k) {
        patterns.push_back(ParsePattern(song_.tracks[k].pattern, k));
        const int perBeat = std::max(1, song_.tracks[k].stepsPerBeat);
        // The longest track sets the loop: 16 steps at 4 per beat and 120 beats per minute last 2
        // seconds.
        loopSec_ = std::max(loopSec_, patterns.back().steps * beatSec / perBeat);
    }
    loopLen_ = SamplesFor(loopSec_, sampleRate_);
    if (loopLen_ == 0) return;

    // One loop, with the tails that run past its end: every note of it, in order.
    loop_.assign(loopLen_, 0.f);
    for (size_t k = 0; k < song_.tracks.size(); ++k) {
        const TrackRecipe& track = song_.tracks[k];
        const Pattern& pattern = patterns[k];
        // A track without steps has a length of 0, and the loop over cycles below would never
        // advance.
        if (pattern.steps == 0) continue;
        const double stepSec = beatSec / std::max(1, track.stepsPerBeat);
        const double trackSec = pattern.steps * stepSec;
        uint32_t seed = 0x2545F491u * static_cast<uint32_t>(k + 1);
        // The small margin keeps a cycle whose summed start falls just short of the loop's end
        // through rounding from being started there.
        for (double cycle = 0.0; cycle < loopSec_ - 1e-9; cycle += trackSec) {
            for (const PatternNote& note : pattern.notes) {
                const double startSec = cycle + note.firstStep * stepSec;
                // Notes are in order of time, so the rest of the cycle lies past the end as well.
                // A 12-step track in a 16-step loop plays its first 4 steps again and is cut
                // there.
                if (startSec >= loopSec_ - 1e-9) break;
                const double gateSec = note.steps * stepSec * std::clamp(track.instrument.gate, 0.f, 1.f);
                // Each note gets its own seed, fixed by its track and place, so noise notes differ
                // from each other but are the same in each rendering.
                notes_.push_back({k, SamplesFor(startSec, sampleRate_), gateSec, note.frequencyHz, ++seed});
            }
        }
    }
}

// Goes on from where the last call stopped. A tail that passes the loop's end makes loop_ longer
// than loopLen_.
bool SongRender::Step(size_t notes) {
    for (; notes > 0 && next_ < notes_.size(); --notes, ++next_) {
        const Note& n = notes_[next_];
        RenderNote(loop_, n.start, n.gateSec, n.frequencyHz, song_.tracks[n.track].instrument, n.seed,
                   sampleRate_);
    }
    return next_ < notes_.size();
}

AudioBuffer SongRender::Finish() {
    AudioBuffer out;
    out.sampleRate = sampleRate_;
    if (sampleRate_ <= 0 || loopLen_ == 0) return out;
    // The full count is enough for whatever is left, as Step stops at the end of the list.
    Step(notes_.size());

    // Overlap-add the repeats so each loop's tail sounds over the next one's start.
    const size_t repeats = static_cast<size_t>(std::max(1, song_.repeat));
    // Repeats start loopLen_ apart and only the last adds its tail: 3 plays of 88200 samples with
    // a tail of 2205 need 266805.
    std::vector<float> mix((repeats - 1) * loopLen_ + loop_.size(), 0.f);
    for (size_t k = 0; k < repeats; ++k) {
        float* dst = mix.data() + k * loopLen_;
        for (size_t i = 0; i < loop_.size(); ++i) dst[i] += loop_[i];
    }

    if (song_.lowPassHz > 0.f) {
        // One filter runs over the whole mix, so its state carries across the joins. It comes
        // before the peak is measured, as filtering changes the peak.
        OnePole filter(song_.lowPassHz, sampleRate_);
        for (float& v : mix) v = static_cast<float>(filter.LowPass(v));
    }
    float peak = 0.f;
    for (float v : mix) peak = std::max(peak, std::abs(v));
    // The scaling makes track volumes count only relative to each other. A silent mix gets gain 0
    // instead of a division by zero.
    const double gain = peak > 0.f ? song_.peakLevel / peak : 0.0;
    out.samples.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) out.samples[i] = Saturate(mix[i] * gain);
    return out;
}

AudioBuffer RenderSong(const SongRecipe& song, int sampleRate) {
    return SongRender(song, sampleRate).Finish();
}

float NoteFrequency(std::string_view name) {
    // Semitones above C, since octave numbers change at C and not at A.
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name.size() > 3 || name[0] < 'A' || name[0] > 'G') return -1.f;
    int semitone = kSemitone[name[0] - 'A'];
    size_t pos = 1;
    if (name.size() == 3) {
        if (name[1] == '#') {
            ++semitone;
        } else if (name[1] == 'b') {
            // May leave the octave: Cb4 becomes -1, which the sum below turns into 59, the same as
            // B3.
            --semitone;
        } else {
            return -1.f;
        }
        pos = 2;
    }
    const char octave = name[pos];
    if (octave < '0' || octave > '8') return -1.f;
    // MIDI numbering, where A4 is (4 + 1) * 12 + 9 = 69 and so exactly 440 Hz.
    const int midi = (octave - '0' + 1) * 12 + semitone;
    return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
}

void MixInto(AudioBuffer& target, const AudioBuffer& source, size_t offset, float gain) {
    // A gain that is not finite adds silence, but the target still grows to fit.
    if (!std::isfinite(gain)) gain = 0.f;
    const size_t need = offset + source.samples.size();
    if (target.samples.size() < need) target.samples.resize(need, 0);
    for (size_t i = 0; i < source.samples.size(); ++i) {
        // Summed as double and limited before the cast: 30000 plus 10000 at gain 0.5 is 35000 and
        // is stored as 32767.
        const double sum =
            target.samples[offset + i] + std::round(source.samples[i] * static_cast<double>(gain));
        target.samples[offset + i] = static_cast<int16_t>(std::clamp<double>(
            sum, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
    }
}

void NormalizePeak(AudioBuffer& buffer, float peakLevel) {
    int peak = 0;
    // Widened to int because the magnitude of -32768 does not fit 16 bits.
    for (int16_t v : buffer.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    if (peak == 0 || !std::isfinite(peakLevel)) return;
    const double gain = peakLevel * 32767.0 / peak;
    // Divided by full scale because Saturate multiplies by it again; this reuses its rounding and
    // limits.
    for (int16_t& v : buffer.samples) v = Saturate(v * gain / 32767.0);
}

}  // namespace engine
