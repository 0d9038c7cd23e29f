#include "scene/SoundBank.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/audio/Synth.h"

namespace game {

namespace {

using engine::AudioBuffer;
using engine::Instrument;
using engine::SongRecipe;
using engine::SoundRecipe;
using engine::TrackRecipe;
using engine::Waveform;

constexpr float kEffectPeak = 0.708f;  // -3 dBFS

// One recipe of a layered effect, started offsetSec after the first.
struct Layer {
    SoundRecipe recipe;
    float gain = 1.f;
    float offsetSec = 0.f;
};

AudioBuffer RenderLayers(std::initializer_list<Layer> layers, float peak = kEffectPeak) {
    AudioBuffer out;
    for (const Layer& layer : layers) {
        const AudioBuffer part = engine::RenderSound(layer.recipe, out.sampleRate);
        engine::MixInto(out, part, static_cast<size_t>(std::lround(layer.offsetSec * out.sampleRate)),
                        layer.gain);
    }
    engine::NormalizePeak(out, peak);
    return out;
}

// ---- Effects -------------------------------------------------------------

AudioBuffer Click() {
    return RenderLayers({{{.wave = Waveform::Square,
                           .frequencyHz = 880.f,
                           .slideOctavesPerSec = 6.f,
                           .sustainSec = 0.012f,
                           .decaySec = 0.03f,
                           .volume = 0.5f,
                           .lowPassHz = 5000.f}}},
                        0.5f);
}

// Short and dull: it may play a dozen times a second.
AudioBuffer EnemyHit() {
    return RenderLayers({{{.wave = Waveform::Square,
                           .frequencyHz = 360.f,
                           .slideOctavesPerSec = -14.f,
                           .sustainSec = 0.01f,
                           .punch = 0.4f,
                           .decaySec = 0.05f,
                           .volume = 0.5f,
                           .lowPassHz = 2500.f}},
                         {{.wave = Waveform::Noise,
                           .frequencyHz = 900.f,
                           .sustainSec = 0.005f,
                           .decaySec = 0.03f,
                           .volume = 0.5f,
                           .lowPassHz = 3000.f,
                           .seed = 11},
                          0.6f}});
}

// A warbling squawk falling away, over a soft puff.
AudioBuffer EnemyDie() {
    return RenderLayers({{{.wave = Waveform::Saw,
                           .frequencyHz = 760.f,
                           .slideOctavesPerSec = -3.f,
                           .vibratoDepth = 0.12f,
                           .vibratoHz = 24.f,
                           .attackSec = 0.005f,
                           .sustainSec = 0.07f,
                           .decaySec = 0.16f,
                           .volume = 0.5f,
                           .lowPassHz = 3500.f}},
                         {{.wave = Waveform::Noise,
                           .frequencyHz = 500.f,
                           .slideOctavesPerSec = -2.f,
                           .sustainSec = 0.02f,
                           .decaySec = 0.12f,
                           .volume = 0.5f,
                           .lowPassHz = 2000.f,
                           .seed = 23},
                          0.5f}});
}

AudioBuffer PlayerDie() {
    return RenderLayers({{{.wave = Waveform::Noise,
                           .frequencyHz = 420.f,
                           .slideOctavesPerSec = -1.6f,
                           .sustainSec = 0.15f,
                           .punch = 0.6f,
                           .decaySec = 1.1f,
                           .volume = 0.6f,
                           .lowPassHz = 3000.f,
                           .seed = 37}},
                         {{.wave = Waveform::Square,
                           .duty = 0.35f,
                           .frequencyHz = 520.f,
                           .slideOctavesPerSec = -2.2f,
                           .vibratoDepth = 0.06f,
                           .vibratoHz = 9.f,
                           .sustainSec = 0.2f,
                           .decaySec = 0.6f,
                           .volume = 0.5f,
                           .lowPassHz = 2200.f},
                          0.45f}});
}

// Rising chirps, restarted every 80 ms.
AudioBuffer BonusBullet() {
    return RenderLayers({{{.wave = Waveform::Square,
                           .duty = 0.25f,
                           .frequencyHz = 440.f,
                           .slideOctavesPerSec = 5.f,
                           .deltaSlidePerSec = 10.f,
                           .repeatSec = 0.08f,
                           .sustainSec = 0.24f,
                           .decaySec = 0.16f,
                           .volume = 0.5f,
                           .lowPassHz = 6000.f}}},
                        0.5f);
}

// A gun sound plays with every volley, up to 12 a second: each is over
// before the next, soft-edged and low-passed.
AudioBuffer GunLaser() {
    return RenderLayers({{{.wave = Waveform::Square,
                           .duty = 0.3f,
                           .frequencyHz = 1100.f,
                           .slideOctavesPerSec = -13.f,
                           .attackSec = 0.002f,
                           .sustainSec = 0.015f,
                           .decaySec = 0.06f,
                           .volume = 0.5f,
                           .lowPassHz = 3500.f}}},
                        0.45f);
}

AudioBuffer GunPlasma() {
    return RenderLayers({{{.wave = Waveform::Triangle,
                           .frequencyHz = 620.f,
                           .slideOctavesPerSec = -7.f,
                           .vibratoDepth = 0.12f,
                           .vibratoHz = 45.f,
                           .attackSec = 0.003f,
                           .sustainSec = 0.02f,
                           .decaySec = 0.07f,
                           .volume = 0.6f}}});
}

AudioBuffer GunNeutron() {
    return RenderLayers({{{.wave = Waveform::Saw,
                           .frequencyHz = 240.f,
                           .slideOctavesPerSec = -5.f,
                           .attackSec = 0.002f,
                           .sustainSec = 0.015f,
                           .punch = 0.4f,
                           .decaySec = 0.06f,
                           .volume = 0.5f,
                           .lowPassHz = 2000.f}},
                         {{.wave = Waveform::Noise,
                           .frequencyHz = 2000.f,
                           .sustainSec = 0.004f,
                           .decaySec = 0.02f,
                           .volume = 0.5f,
                           .highPassHz = 2000.f,
                           .seed = 41},
                          0.35f}});
}

// A deep rumble under a falling boom.
AudioBuffer RocketBlast() {
    return RenderLayers({{{.wave = Waveform::Noise,
                           .frequencyHz = 220.f,
                           .slideOctavesPerSec = -1.f,
                           .sustainSec = 0.1f,
                           .punch = 0.8f,
                           .decaySec = 1.2f,
                           .volume = 0.5f,
                           .lowPassHz = 1800.f,
                           .seed = 53}},
                         {{.wave = Waveform::Sine,
                           .frequencyHz = 120.f,
                           .slideOctavesPerSec = -2.f,
                           .sustainSec = 0.08f,
                           .decaySec = 0.6f,
                           .volume = 0.6f},
                          0.8f}});
}

// Two bright notes, the second a fourth higher.
AudioBuffer Coin() {
    return RenderLayers({{{.wave = Waveform::Square,
                           .frequencyHz = 988.f,
                           .arpeggioSemitones = 5.f,
                           .arpeggioSec = 0.06f,
                           .sustainSec = 0.08f,
                           .punch = 0.3f,
                           .decaySec = 0.22f,
                           .volume = 0.5f,
                           .lowPassHz = 7000.f}}});
}

// A dull double knock, falling: the door is shut (a locked level pressed).
AudioBuffer Locked() {
    return RenderLayers({{{.wave = Waveform::Square,
                           .duty = 0.4f,
                           .frequencyHz = 220.f,
                           .slideOctavesPerSec = -3.f,
                           .repeatSec = 0.09f,
                           .sustainSec = 0.14f,
                           .punch = 0.3f,
                           .decaySec = 0.08f,
                           .volume = 0.5f,
                           .lowPassHz = 1600.f}},
                         {{.wave = Waveform::Noise,
                           .frequencyHz = 300.f,
                           .sustainSec = 0.01f,
                           .decaySec = 0.05f,
                           .volume = 0.5f,
                           .lowPassHz = 1200.f,
                           .seed = 41},
                          0.4f}});
}

// Two quick gulps.
AudioBuffer Food() {
    return RenderLayers({{{.wave = Waveform::Triangle,
                           .frequencyHz = 280.f,
                           .slideOctavesPerSec = 6.f,
                           .repeatSec = 0.075f,
                           .sustainSec = 0.1f,
                           .decaySec = 0.05f,
                           .volume = 0.6f}}});
}

// Two dry cracks 30 ms apart.
AudioBuffer EggCrack() {
    const SoundRecipe crack{.wave = Waveform::Noise,
                            .frequencyHz = 1800.f,
                            .sustainSec = 0.004f,
                            .punch = 0.5f,
                            .decaySec = 0.05f,
                            .volume = 0.6f,
                            .highPassHz = 1200.f,
                            .seed = 67};
    SoundRecipe second = crack;
    second.seed = 71;
    second.decaySec = 0.07f;
    return RenderLayers({{crack}, {second, 0.8f, 0.03f}});
}

// A shimmering sweep up.
AudioBuffer Shield() {
    return RenderLayers({{{.wave = Waveform::Sine,
                           .frequencyHz = 300.f,
                           .slideOctavesPerSec = 2.f,
                           .vibratoDepth = 0.06f,
                           .vibratoHz = 14.f,
                           .attackSec = 0.05f,
                           .sustainSec = 0.25f,
                           .decaySec = 0.3f,
                           .volume = 0.6f}},
                         {{.wave = Waveform::Triangle,
                           .frequencyHz = 600.f,
                           .slideOctavesPerSec = 2.f,
                           .vibratoDepth = 0.06f,
                           .vibratoHz = 14.f,
                           .attackSec = 0.05f,
                           .sustainSec = 0.25f,
                           .decaySec = 0.3f,
                           .volume = 0.6f},
                          0.35f}});
}

// ---- Music ---------------------------------------------------------------

std::string Times(const std::string& bar, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += bar + " ";
    return out;
}

Instrument Lead(float volume) {
    return {.wave = Waveform::Square,
            .duty = 0.25f,
            .attackSec = 0.004f,
            .decaySec = 0.09f,
            .sustainLevel = 0.6f,
            .releaseSec = 0.06f,
            .gate = 0.85f,
            .volume = volume,
            .vibratoSemitones = 0.12f,
            .vibratoHz = 5.5f};
}

Instrument Arp(float volume) {
    return {.wave = Waveform::Square,
            .duty = 0.125f,
            .attackSec = 0.002f,
            .decaySec = 0.06f,
            .sustainLevel = 0.25f,
            .releaseSec = 0.03f,
            .gate = 0.7f,
            .volume = volume};
}

Instrument Bass(float volume) {
    return {.wave = Waveform::Triangle,
            .attackSec = 0.003f,
            .decaySec = 0.1f,
            .sustainLevel = 0.8f,
            .releaseSec = 0.03f,
            .gate = 0.85f,
            .volume = volume};
}

Instrument Kick(float volume) {
    return {.wave = Waveform::Sine,
            .attackSec = 0.001f,
            .decaySec = 0.14f,
            .sustainLevel = 0.f,
            .releaseSec = 0.01f,
            .gate = 1.f,
            .volume = volume,
            .slideOctavesPerSec = -14.f};
}

Instrument Snare(float volume) {
    return {.wave = Waveform::Noise,
            .attackSec = 0.001f,
            .decaySec = 0.12f,
            .sustainLevel = 0.f,
            .releaseSec = 0.01f,
            .gate = 1.f,
            .volume = volume};
}

Instrument Hat(float volume) {
    return {.wave = Waveform::Noise,
            .attackSec = 0.001f,
            .decaySec = 0.03f,
            .sustainLevel = 0.f,
            .releaseSec = 0.005f,
            .gate = 1.f,
            .volume = volume};
}

// Home screen: relaxed and sunny, C major, eighth notes.
SongRecipe MenuSong() {
    SongRecipe song{.tempoBpm = 112.f, .tracks = {}, .repeat = 2, .lowPassHz = 7000.f};
    song.tracks.push_back(
        {Lead(0.32f),
         "E5 - G5 - C6 - G5 E5 | A5 - - G5 E5 - C5 - | F5 - A5 - C6 - A5 F5 | G5 - - - D5 - . . |"
         "E5 G5 C6 G5 E5 - D5 C5 | A4 - C5 - E5 - A5 - | F5 E5 D5 C5 D5 - G5 - | C5 - - - . . . .",
         2});
    song.tracks.push_back({Arp(0.12f),
                           Times("C4 E4 G4 E4", 2) + Times("A3 C4 E4 C4", 2) + Times("F3 A3 C4 A3", 2) +
                               Times("G3 B3 D4 B3", 2) + Times("C4 E4 G4 E4", 2) + Times("A3 C4 E4 C4", 2) +
                               "F3 A3 C4 A3 G3 B3 D4 B3 " + Times("C4 E4 G4 E4", 2),
                           2});
    song.tracks.push_back(
        {Bass(0.5f),
         "C3 . G2 . C3 . G2 . | A2 . E2 . A2 . E2 . | F2 . C3 . F2 . C3 . | G2 . D3 . G2 . B2 . |"
         "C3 . G2 . C3 . G2 . | A2 . E2 . A2 . E2 . | F2 . F2 . G2 . G2 . | C3 . G2 . C3 . . .",
         2});
    song.tracks.push_back({Kick(0.5f), "E3 . . . . . . . E3 . . . . . . .", 4});
    song.tracks.push_back({Snare(0.12f), ". . . . C6 . . . . . . . C6 . . .", 4});
    song.tracks.push_back({Hat(0.05f), "C8 . C8 . C8 . C8 . C8 . C8 . C8 . C8 .", 4});
    return song;
}

// Level map: bouncy, G major, with a sixteenth-note sparkle.
SongRecipe LevelSong() {
    SongRecipe song{.tempoBpm = 126.f, .tracks = {}, .repeat = 2, .lowPassHz = 7000.f};
    song.tracks.push_back(
        {Lead(0.3f),
         "D5 - B4 - G4 - B4 D5 | E5 - - D5 B4 - G4 - | C5 - E5 - G5 - E5 C5 | D5 - F#5 - A5 - - . |"
         "B5 - A5 G5 D5 - B4 - | E5 G5 B5 - G5 - E5 - | C5 E5 A5 E5 D5 F#5 A5 F#5 | G5 - - - G4 - . .",
         2});
    song.tracks.push_back({Arp(0.1f),
                           Times("G4 B4 D5 B4", 4) + Times("E4 G4 B4 G4", 4) + Times("C4 E4 G4 E4", 4) +
                               Times("D4 F#4 A4 F#4", 4) + Times("G4 B4 D5 B4", 4) + Times("E4 G4 B4 G4", 4) +
                               Times("A4 C5 E5 C5", 2) + Times("D4 F#4 A4 F#4", 2) + Times("G4 B4 D5 B4", 4),
                           4});
    song.tracks.push_back(
        {Bass(0.5f),
         "G2 . G3 . G2 . G3 . | E2 . E3 . E2 . E3 . | C3 . C4 . C3 . C4 . | D3 . D4 . D3 . D4 . |"
         "G2 . G3 . G2 . G3 . | E2 . E3 . E2 . E3 . | A2 . A3 . D3 . D4 . | G2 . G3 . G2 . . .",
         2});
    song.tracks.push_back({Kick(0.5f), "E3 . . . . . . . E3 . . . . . E3 .", 4});
    song.tracks.push_back({Snare(0.12f), ". . . . C6 . . . . . . . C6 . . .", 4});
    song.tracks.push_back({Hat(0.05f), ". . C8 . . . C8 . . . C8 . . . C8 C8", 4});
    return song;
}

// Gameplay: driving, A minor to C, sixteenth-note beat, an A and a B part.
SongRecipe GameplaySong() {
    SongRecipe song{.tempoBpm = 150.f, .tracks = {}, .repeat = 1, .lowPassHz = 8000.f};
    song.tracks.push_back(
        {Lead(0.3f),
         "A4 - C5 - E5 - D5 C5 | F5 - E5 - C5 - A4 - | G4 - C5 - E5 - G5 - | F5 - E5 D5 - - B4 - |"
         "A4 - C5 - E5 - A5 - | G5 F5 E5 - C5 - F5 - | E5 - G5 - C6 - B5 A5 | G5 - - - D5 - B4 - |"
         "E5 E5 . E5 A5 - G5 E5 | F5 F5 . F5 A5 - C6 - | G5 G5 . G5 E5 - C5 - | D5 - G5 - B5 - D6 - |"
         "C6 - B5 A5 E5 - A5 - | C6 - A5 F5 C5 - F5 - | E5 G5 C6 G5 E5 G5 C6 E6 | D6 - B5 - G5 - B5 -",
         2});
    song.tracks.push_back({Arp(0.09f),
                           Times("A4 C5 E5 C5", 4) + Times("F4 A4 C5 A4", 4) + Times("G4 C5 E5 C5", 4) +
                               Times("G4 B4 D5 B4", 4),
                           4});
    song.tracks.push_back(
        {Bass(0.55f), Times("A2 A3", 4) + Times("F2 F3", 4) + Times("C3 C4", 4) + Times("G2 G3", 4), 2});
    song.tracks.push_back({Kick(0.55f), "E3 . . . E3 . . . E3 . . . E3 . . .", 4});
    song.tracks.push_back({Snare(0.14f), ". . . . C6 . . . . . . . C6 . . C6", 4});
    song.tracks.push_back({Hat(0.05f), ". . C8 . . . C8 . . . C8 . . . C8 C8", 4});
    return song;
}

void Add(SoundBank& bank, bool deferred, const char* name, AudioBuffer (*render)()) {
    bank.clips.push_back(deferred ? std::make_shared<engine::AudioClip>(name, render)
                                  : std::make_shared<engine::AudioClip>(name, render()));
}

// A song of a deferred bank is rendered a few notes at a time (RenderNext); played before that,
// it starts once it is rendered.
void AddSong(SoundBank& bank, bool deferred, const char* name, SongRecipe (*recipe)()) {
    if (!deferred) {
        bank.clips.push_back(std::make_shared<engine::AudioClip>(name, engine::RenderSong(recipe())));
        return;
    }
    auto render = std::make_shared<engine::SongRender>(recipe());
    auto clip = std::make_shared<engine::AudioClip>(
        name, [render] { return render->Finish(); }, /*waits=*/true);
    bank.clips.push_back(clip);
    bank.songs.emplace_back(std::move(clip), std::move(render));
}

}  // namespace

std::shared_ptr<engine::AudioClip> SoundBank::Find(std::string_view name) const {
    for (const auto& clip : clips) {
        if (clip->Name() == name) return clip;
    }
    return nullptr;
}

bool SoundBank::RenderNext() const {
    // About a twentieth of one of the game's songs.
    constexpr size_t kNotesPerCall = 24;
    for (const auto& clip : clips) {
        if (clip->rendered()) continue;
        for (const auto& [song, render] : songs)
            if (song == clip && render->Step(kNotesPerCall)) return true;
        clip->Render();
        return true;
    }
    return false;
}

SoundBank BuildSoundBank(bool deferred) {
    SoundBank bank;
    Add(bank, deferred, "click", Click);
    Add(bank, deferred, "enemy_hit", EnemyHit);
    Add(bank, deferred, "enemy_die", EnemyDie);
    Add(bank, deferred, "player_die", PlayerDie);
    Add(bank, deferred, "bonus_bullet", BonusBullet);
    Add(bank, deferred, "gun1", GunLaser);
    Add(bank, deferred, "gun2", GunPlasma);
    Add(bank, deferred, "gun3", GunNeutron);
    Add(bank, deferred, "rocket_blast", RocketBlast);
    Add(bank, deferred, "coin", Coin);
    Add(bank, deferred, "food", Food);
    Add(bank, deferred, "locked", Locked);
    Add(bank, deferred, "egg_crack", EggCrack);
    Add(bank, deferred, "shield", Shield);
    AddSong(bank, deferred, "music_menu", MenuSong);
    AddSong(bank, deferred, "music_level", LevelSong);
    AddSong(bank, deferred, "music_gameplay", GameplaySong);
    return bank;
}

}  // namespace game
