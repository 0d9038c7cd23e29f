#pragma once
// A small synthesiser for the game's sounds and music, so the game ships no
// audio files. Effects are rendered from a `SoundRecipe` (one oscillator with a
// pitch sweep, vibrato, an envelope and simple filters); music from a
// `SongRecipe` (note patterns played by simple instruments, mixed into one
// buffer). Rendering is deterministic: the same recipe gives the same samples.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBuffer.h"

namespace engine {

enum class Waveform : uint8_t {
    Square,  // pulse with a variable duty cycle
    Triangle,
    Saw,
    Sine,
    Noise,  // sample-and-hold noise; the pitch sets how fast it changes
};

// One sound effect. Times in seconds, frequencies in Hz, levels as a fraction
// of full scale. The sound lasts exactly attackSec + sustainSec + decaySec.
struct SoundRecipe {
    Waveform wave = Waveform::Square;
    float duty = 0.5f;  // Square only: fraction of the period spent high, 0..1

    float frequencyHz = 440.f;       // start pitch
    float slideOctavesPerSec = 0.f;  // pitch sweep; negative falls
    float deltaSlidePerSec = 0.f;    // change of the sweep, octaves per second squared
    float minFrequencyHz = 20.f;     // the sweep holds at this floor (and at half the sample rate)
    float vibratoDepth = 0.f;        // pitch wobble, fraction of the pitch (0.05 = +-5 %)
    float vibratoHz = 0.f;           // wobble rate
    float arpeggioSemitones = 0.f;   // pitch jump applied once, arpeggioSec after the start
    float arpeggioSec = 0.f;         // 0 = no jump
    float repeatSec = 0.f;           // restart pitch, sweep and jump this often; 0 = never

    float attackSec = 0.f;    // rise from silence to full level
    float sustainSec = 0.1f;  // hold at full level
    float punch = 0.f;        // extra level at the start of the sustain, fading to none over it (0.5 = +50 %)
    float decaySec = 0.1f;    // fall back to silence

    float volume = 0.5f;     // peak level of the waveform at full envelope; louder than 1 saturates
    float lowPassHz = 0.f;   // one-pole low-pass cut-off; 0 = off
    float highPassHz = 0.f;  // one-pole high-pass cut-off; 0 = off
    uint32_t seed = 1;       // noise generator seed
};

// Renders one effect at sampleRate (Hz). Negative times count as 0; a
// non-positive rate gives an empty buffer.
AudioBuffer RenderSound(const SoundRecipe& recipe, int sampleRate = 44100);

// How a music track sounds. Times in seconds, levels 0..1.
struct Instrument {
    Waveform wave = Waveform::Square;
    float duty = 0.5f;               // Square only
    float attackSec = 0.005f;        // rise to full level
    float decaySec = 0.05f;          // fall from full level to sustainLevel
    float sustainLevel = 0.7f;       // level held while the note is held
    float releaseSec = 0.05f;        // fade after the note ends; may overlap the next steps
    float gate = 0.9f;               // fraction of the note's steps before the release starts
    float volume = 0.5f;             // level of this track in the mix
    float slideOctavesPerSec = 0.f;  // pitch sweep within each note (drums: strongly negative)
    float vibratoSemitones = 0.f;    // pitch wobble depth
    float vibratoHz = 5.f;           // wobble rate
};

// One voice of a song. The pattern is a list of steps separated by spaces:
// a note ("C4", "F#3", "Bb5"; octave 0..8, A4 = 440 Hz) starts a note,
// "-" holds the previous note one step longer, "." is a rest. Bar lines "|"
// separate steps like spaces and take no time. A hold after a rest is a rest.
struct TrackRecipe {
    Instrument instrument;
    std::string pattern;
    int stepsPerBeat = 4;  // 4 = sixteenth notes, 2 = eighths
};

// A song: one loop of all tracks, played `repeat` times. The loop is as long
// as the longest track; shorter tracks start over until it ends. The mix is
// normalised so that its loudest sample is at peakLevel.
struct SongRecipe {
    float tempoBpm = 120.f;  // beats per minute
    std::vector<TrackRecipe> tracks;
    int repeat = 1;            // plays of the loop; values below 1 count as 1
    float peakLevel = 0.708f;  // loudest sample, fraction of full scale (0.708 = -3 dBFS)
    float lowPassHz = 0.f;     // one-pole low-pass over the mix to take the edge off; 0 = off
};

// Renders a song. The last notes' release tails run past the final loop and
// each loop's tails carry over into the next one, so the repeats join
// seamlessly. Throws std::invalid_argument naming the track and the token
// number (both from 1) of a pattern token that is not a note, "-", "." or "|", or for a non-positive tempo.
AudioBuffer RenderSong(const SongRecipe& song, int sampleRate = 44100);

// A song rendered a few notes at a time, so that the work can be spread over frames: Step
// renders up to `notes` more notes and says whether any are left; Finish renders the rest and
// returns what RenderSong returns. The constructor throws as RenderSong does.
class SongRender final {
  public:
    explicit SongRender(SongRecipe song, int sampleRate = 44100);
    bool Step(size_t notes);
    AudioBuffer Finish();
    size_t notes() const { return notes_.size(); }

  private:
    struct Note {
        size_t track;
        size_t start;  // sample of the loop
        double gateSec;
        float frequencyHz;
        uint32_t seed;
    };
    SongRecipe song_;
    int sampleRate_;
    double loopSec_ = 0.0;
    size_t loopLen_ = 0;
    std::vector<Note> notes_;
    size_t next_ = 0;
    std::vector<float> loop_;
};

// Frequency in Hz of a note name such as "A4" or "C#5"; negative when the
// name is not a note.
float NoteFrequency(std::string_view name);

// Adds `source` scaled by `gain` into `target`, starting at sample `offset`.
// The target grows to fit. Sums saturate at the 16-bit limits and never wrap.
// The source's sample rate is taken to be the target's.
void MixInto(AudioBuffer& target, const AudioBuffer& source, size_t offset = 0, float gain = 1.f);

// Scales the buffer so that its loudest sample is at peakLevel (fraction of
// full scale). A silent buffer stays silent.
void NormalizePeak(AudioBuffer& buffer, float peakLevel);

}  // namespace engine
