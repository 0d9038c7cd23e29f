/*
 * Reads the sound file's JSON into checked recipes, collecting problems instead of stopping at the
 * first bad entry. FromJson reads the instruments first, then the effects and the songs, because a
 * song's tracks look their instruments up by name. Each object is read through a JsonFields, which
 * holds its failure; a nested reader passes its own up with Take, and ReadClips turns what arrives
 * into one problem for the entry. The lint function runs the same reading and also looks for clips
 * that the game needs.
 */
#include "scene/SoundRecipes.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <span>

#include "engine/core/FileSystemPaths.h"
#include "scene/JsonFields.h"

namespace game {
namespace {

using engine::Instrument;
using engine::SongRecipe;
using engine::SoundRecipe;
using engine::Waveform;
using Json = nlohmann::json;

// The names a "wave" field may have, in layers, instruments and tracks alike.
constexpr std::pair<std::string_view, Waveform> kWaves[] = {{"square", Waveform::Square},
                                                            {"triangle", Waveform::Triangle},
                                                            {"saw", Waveform::Saw},
                                                            {"sine", Waveform::Sine},
                                                            {"noise", Waveform::Noise}};

// Bounds that no sound of the game comes near: beyond them a value is a typing slip (and the
// longest clips still render in a few seconds).
constexpr double kMaxSec = 60;
constexpr double kMaxSongSec = 600;
// 262144 characters, counted after repeats are written out, since a short text repeated 1000 times
// can grow large.
constexpr size_t kMaxPatternChars = 256 * 1024;
constexpr double kMaxHz = 48000;
constexpr double kMaxVolume = 4;

// Each row is a JSON key, the member it fills and the lowest and highest value allowed. A new
// number field needs a row here or RejectOthers reports its key as unknown; "wave" and "seed" are
// not plain numbers of this kind and are read in ReadLayer.
constexpr JsonField<SoundRecipe> kLayerFields[] = {
    {"duty", &SoundRecipe::duty, 0, 1},
    {"frequencyHz", &SoundRecipe::frequencyHz, 1, kMaxHz},
    {"slideOctavesPerSec", &SoundRecipe::slideOctavesPerSec, -100, 100},
    {"deltaSlidePerSec", &SoundRecipe::deltaSlidePerSec, -1000, 1000},
    {"minFrequencyHz", &SoundRecipe::minFrequencyHz, 1, kMaxHz},
    {"vibratoDepth", &SoundRecipe::vibratoDepth, 0, 1},
    {"vibratoHz", &SoundRecipe::vibratoHz, 0, 1000},
    {"arpeggioSemitones", &SoundRecipe::arpeggioSemitones, -48, 48},
    {"arpeggioSec", &SoundRecipe::arpeggioSec, 0, kMaxSec},
    {"repeatSec", &SoundRecipe::repeatSec, 0, kMaxSec},
    {"attackSec", &SoundRecipe::attackSec, 0, kMaxSec},
    {"sustainSec", &SoundRecipe::sustainSec, 0, kMaxSec},
    {"punch", &SoundRecipe::punch, 0, 10},
    {"decaySec", &SoundRecipe::decaySec, 0, kMaxSec},
    {"volume", &SoundRecipe::volume, 0, kMaxVolume},
    {"lowPassHz", &SoundRecipe::lowPassHz, 0, kMaxHz},
    {"highPassHz", &SoundRecipe::highPassHz, 0, kMaxHz},
};

constexpr JsonField<Instrument> kInstrumentFields[] = {
    {"duty", &Instrument::duty, 0, 1},
    {"attackSec", &Instrument::attackSec, 0, kMaxSec},
    {"decaySec", &Instrument::decaySec, 0, kMaxSec},
    {"sustainLevel", &Instrument::sustainLevel, 0, 1},
    {"releaseSec", &Instrument::releaseSec, 0, kMaxSec},
    {"gate", &Instrument::gate, 0, 1},
    {"volume", &Instrument::volume, 0, kMaxVolume},
    {"slideOctavesPerSec", &Instrument::slideOctavesPerSec, -100, 100},
    {"vibratoSemitones", &Instrument::vibratoSemitones, -12, 12},
    {"vibratoHz", &Instrument::vibratoHz, 0, 100},
};

// The fields may be read in any order, but RejectOthers must come last: it reports the keys that
// nothing before it has read or skipped.
void ReadLayer(JsonFields& f, SoundLayer& layer) {
    f.Skip("comment");
    f.Number("gain", layer.gain, 0, 16);
    f.Number("offsetSec", layer.offsetSec, 0, kMaxSec);
    f.Choice<Waveform>("wave", layer.recipe.wave, kWaves);
    f.Numbers<SoundRecipe>(kLayerFields, layer.recipe);
    f.Whole("seed", layer.recipe.seed, 0, UINT32_MAX);
    f.RejectOthers();
}

// The instrument's fields present in the object (of an instrument, or a track's overrides).
void ReadInstrument(JsonFields& f, Instrument& ins) {
    // Leaves RejectOthers to the caller, because a track has further keys of its own, such as
    // "stepsPerBeat" and "pattern", still to be read.
    f.Choice<Waveform>("wave", ins.wave, kWaves);
    f.Numbers<Instrument>(kInstrumentFields, ins);
}

// A non-empty list of objects at `key`, or a problem.
const Json* List(JsonFields& f, std::string_view key) {
    const Json* list = f.Find(key);
    if (!list) {
        // A key counts as missing only if nothing has failed before; otherwise the earlier reason
        // stands.
        if (f.ok()) f.Fail(key, "is missing");
        return nullptr;
    }
    if (!list->is_array() || list->empty()) {
        f.Fail(key, "must be a non-empty list");
        return nullptr;
    }
    return list;
}

// The bar sign is there for the reader's eye and takes no time. The cast is needed because isspace
// is undefined for negative values, which a plain char can hold for non-ASCII text.
bool IsSeparator(char c) {
    return c == '|' || std::isspace(static_cast<unsigned char>(c));
}

// The pattern as one text: a text, or a list of texts and {"steps", "times"} repeats. Every
// step must be a note, "-" or "."; there must be at least one. Returns the number of steps.
int ReadPattern(JsonFields& f, std::string& out) {
    const Json* p = f.Find("pattern");
    if (!p) {
        if (f.ok()) f.Fail("pattern", "is missing");
        return 0;
    }
    // The added space keeps the last step of one piece apart from the first of the next: "C4" and
    // "D4" become "C4 D4 ", not "C4D4". It counts towards the limit, so a text of 300 characters
    // repeated 1000 times is refused at its 871st copy (871 x 301 = 262171).
    const auto add = [&](const std::string& text) {
        out += text + " ";
        if (out.size() <= kMaxPatternChars) return true;
        return f.Fail("pattern", "is longer than " + std::to_string(kMaxPatternChars) + " characters");
    };
    // One element of the pattern: a text is added as it is, anything else must be a repeat object.
    // `at` gives the place for the problem, such as pattern[2].
    const auto piece = [&](const Json& j, const std::string& at) {
        if (j.is_string()) return add(j.get<std::string>());
        JsonFields repeat(j, f.PathOf(at));
        std::string steps;
        int64_t times = 1;
        repeat.Text("steps", steps, true);
        repeat.Whole("times", times, 1, 1000, true);
        repeat.RejectOthers();
        // Stops before the loop when the repeat is bad, so its steps are not added.
        if (!f.Take(repeat)) return false;
        for (int64_t i = 0; i < times; ++i)
            if (!add(steps)) return false;
        return true;
    };
    if (p->is_array()) {
        for (size_t i = 0; i < p->size(); ++i)
            if (!piece((*p)[i], "pattern[" + std::to_string(i) + "]")) return 0;
    } else if (!p->is_string()) {
        f.Fail("pattern", "must be a text of steps, or a list of texts and {\"steps\", \"times\"} repeats");
        return 0;
    } else if (!piece(*p, "pattern")) {
        return 0;
    }
    // Steps are checked and counted on the joined text, so a step's number in a problem includes
    // the repeats before it: in ["C4 -", {"steps": "E4 X9", "times": 2}] the bad one is step 4.
    int steps = 0;
    for (size_t pos = 0; pos < out.size();) {
        if (IsSeparator(out[pos])) {
            ++pos;
            continue;
        }
        size_t end = pos;
        while (end < out.size() && !IsSeparator(out[end])) ++end;
        // A view into `out`, valid because the text no longer changes in this loop.
        const std::string_view word(out.data() + pos, end - pos);
        ++steps;
        if (word != "-" && word != "." && engine::NoteFrequency(word) < 0) {
            return f.Fail("pattern",
                          "step " + std::to_string(steps) + " '" + std::string(word) +
                              "' is not a note (C4, F#3, Bb5; octaves 0-8), '-' (hold) or '.' (rest)");
        }
        pos = end;
    }
    // Reached by a pattern of nothing but spaces and bars.
    if (steps == 0) f.Fail("pattern", "has no steps");
    return steps;
}

using Instruments = std::map<std::string, std::optional<Instrument>, std::less<>>;

Instruments ReadInstruments(const Json& top, std::vector<SoundRecipes::Problem>& problems) {
    Instruments out;
    const auto it = top.find("instruments");
    // The key may be absent; the effects do not need it, and a song then fails at its first track.
    if (it == top.end()) return out;
    if (!it->is_object()) {
        problems.push_back({"instruments", "must be an object of named instruments"});
        return out;
    }
    for (const auto& [name, j] : it->items()) {
        JsonFields f(j, "instruments." + name);
        Instrument ins;
        ReadInstrument(f, ins);
        f.RejectOthers();
        if (!f.ok()) problems.push_back({f.where(), f.reason()});
        // A bad instrument is kept under its name without a value, so that a song using it is told
        // it is broken rather than unknown.
        out.emplace(name, f.ok() ? std::optional(ins) : std::nullopt);
    }
    return out;
}

// Gives a recipe only if the peak, the list and its layers were good; the loop stops at the first
// bad layer.
std::optional<EffectRecipe> ReadEffect(JsonFields& f) {
    EffectRecipe e;
    f.Number("peak", e.peak, 0.01, 1);
    const Json* layers = List(f, "layers");
    double lastSec = 0;
    for (size_t i = 0; layers && i < layers->size() && f.ok(); ++i) {
        JsonFields layer((*layers)[i], f.PathOf("layers[" + std::to_string(i) + "]"));
        SoundLayer& l = e.layers.emplace_back();
        ReadLayer(layer, l);
        f.Take(layer);
        // The effect ends with its latest layer: offset 0.1 + attack 0.01 + sustain 0.2 + decay
        // 0.3 ends at 0.61 s. Each of the four may be as long as kMaxSec by itself, so their sum
        // needs the check below.
        lastSec = std::max(
            lastSec, double{l.offsetSec} + l.recipe.attackSec + l.recipe.sustainSec + l.recipe.decaySec);
    }
    if (f.ok() && lastSec > kMaxSec)
        f.Fail("layers", "last more than the " + std::to_string(static_cast<int>(kMaxSec)) + " s allowed");
    if (!f.ok()) return std::nullopt;
    return e;
}

std::optional<SongRecipe> ReadSong(JsonFields& f, const Instruments& instruments) {
    SongRecipe song;
    // Required and at least 1, so the division by it in the loop has a real tempo; without one f
    // is not ok and the loop does not run.
    f.Number("tempoBpm", song.tempoBpm, 1, 1000, true);
    f.Whole("repeat", song.repeat, 1, 100);
    f.Number("peakLevel", song.peakLevel, 0.01, 1);
    f.Number("lowPassHz", song.lowPassHz, 0, kMaxHz);
    const Json* tracks = List(f, "tracks");
    double loopSec = 0;
    for (size_t i = 0; tracks && i < tracks->size() && f.ok(); ++i) {
        const std::string at = "tracks[" + std::to_string(i) + "]";
        JsonFields t((*tracks)[i], f.PathOf(at));
        t.Skip("comment");
        engine::TrackRecipe& track = song.tracks.emplace_back();
        std::string name;
        if (t.Text("instrument", name, true)) {
            const auto ins = instruments.find(name);
            if (ins == instruments.end()) {
                t.Fail("instrument", "'" + name + "' is not one of \"instruments\"");
            } else if (!ins->second) {
                t.Fail("instrument", "'" + name + "' is broken (see its own problem)");
            } else {
                // The named instrument is copied first and the track's own fields are then read
                // over it. With a volume of 0.5 in the instrument and 0.8 in the track, the track
                // plays at 0.8 and keeps the rest; the shared instrument is unchanged.
                track.instrument = *ins->second;
            }
        }
        ReadInstrument(t, track.instrument);
        t.Whole("stepsPerBeat", track.stepsPerBeat, 1, 64);
        const int steps = ReadPattern(t, track.pattern);
        t.RejectOthers();
        f.Take(t);
        // The longest track sets the length of one pass: 64 steps at 120 beats a minute and 4
        // steps a beat last 64 x 60 / 480 = 8 s. With "repeat" 4 the song is 32 s.
        loopSec = std::max(loopSec, steps * 60.0 / (song.tempoBpm * track.stepsPerBeat));
    }
    const double totalSec = loopSec * song.repeat;
    if (f.ok() && totalSec > kMaxSongSec)
        f.Fail("tracks", "last " + std::to_string(static_cast<int>(totalSec)) +
                             " s with the repeats, more than the " +
                             std::to_string(static_cast<int>(kMaxSongSec)) + " allowed");
    if (!f.ok()) return std::nullopt;
    return song;
}

// The entries of the list `key` ("effects" or "songs") into t.clips.
template <typename Read>
void ReadClips(const Json& top, const char* key, SoundRecipes& t, std::set<std::string>& names, Read read) {
    const auto list = top.find(key);
    if (list == top.end()) return;
    if (!list->is_array()) {
        t.problems.push_back({key, "must be a list"});
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string place = std::string(key) + "[" + std::to_string(i) + "]";
        const Json& j = (*list)[i];
        ClipRecipe clip;
        // The entry is read twice: first for its name alone, with problems reported by place such
        // as effects[3], then in full with problems reported by that name.
        JsonFields named(j, place);
        if (!named.Text("name", clip.name, true)) {
            t.problems.push_back({named.where(), named.reason() + "; the entry is left out"});
            continue;
        }
        // `names` is shared by the effects and the songs, so a song cannot take an effect's name
        // either. The earlier entry stays.
        if (!names.insert(clip.name).second) {
            t.problems.push_back({place, "has the name '" + clip.name + "' of an earlier entry; left out"});
            continue;
        }
        JsonFields f(j, clip.name);
        // This second reader has not read the name itself, so without the skip RejectOthers would
        // report it.
        f.Skip("name");
        f.Skip("comment");
        f.Whole("sampleRate", clip.sampleRate, 8000, 192000);
        auto recipe = read(f);
        f.RejectOthers();
        // Tested after RejectOthers, so an unknown key also costs the entry its recipe.
        if (recipe && f.ok()) clip.recipe = std::move(*recipe);
        if (!f.ok()) t.problems.push_back({f.where(), f.reason()});
        // A bad entry is added too, without a recipe: its clip plays as silence and the lint does
        // not call it missing as well.
        t.clips.push_back(std::move(clip));
    }
}

SoundRecipes FromJson(const Json& top) {
    SoundRecipes t;
    if (!top.is_object()) {
        t.problems.push_back({"file", "must be an object with \"instruments\", \"effects\" and \"songs\""});
        return t;
    }
    for (const auto& [key, value] : top.items()) {
        // An unknown key is reported, but the known ones are still read.
        if (key != "instruments" && key != "effects" && key != "songs" && key != "comment")
            t.problems.push_back({key, "is not a known key (\"instruments\", \"effects\", \"songs\")"});
    }
    const Instruments instruments = ReadInstruments(top, t.problems);
    std::set<std::string> names;
    // Effects come before songs, which fixes the order of the clips and lets the effect win when
    // both use one name.
    ReadClips(top, "effects", t, names, ReadEffect);
    ReadClips(top, "songs", t, names, [&](JsonFields& f) { return ReadSong(f, instruments); });
    return t;
}

// The result for a file that gives nothing: no clips, and the first problem at "file", which
// LintSoundRecipes tests for.
SoundRecipes Failed(std::string reason) {
    SoundRecipes t;
    t.problems.push_back({"file", std::move(reason)});
    return t;
}

}  // namespace

std::filesystem::path SoundRecipesPath() {
    return engine::AssetDir() / "config" / "sounds.json";
}

SoundRecipes ParseSoundRecipes(std::string_view text) {
    Json top;
    if (auto failure = JsonFields::Parse(text, top)) return Failed(*failure);
    return FromJson(top);
}

SoundRecipes ReadSoundRecipes(const std::filesystem::path& file) {
    Json top;
    if (auto failure = JsonFields::ReadFile(file, kMaxSoundRecipesBytes, top)) return Failed(*failure);
    return FromJson(top);
}

int LintSoundRecipes(const std::filesystem::path& file, std::ostream& out) {
    const SoundRecipes t = ReadSoundRecipes(file);
    int lines = 0;
    for (const auto& p : t.problems) {
        out << file.string() << ": " << p.where << ": " << p.reason << '\n';
        ++lines;
    }
    // A file that cannot be read or parsed says so once, not once a clip.
    const bool fileRead = t.problems.empty() || t.problems.front().where != "file";
    // An empty span skips the search when the file was not read.
    for (std::string_view name : fileRead ? std::span(kGameClipNames) : std::span<const std::string_view>()) {
        bool found = false;
        // Compares names only, so an entry with a bad recipe counts as found; its own problem was
        // written above.
        for (const auto& c : t.clips) found = found || c.name == name;
        if (!found) {
            out << file.string() << ": " << name << ": is missing; the game plays it\n";
            ++lines;
        }
    }
    return lines;
}

}  // namespace game
