// The sound recipes of assets/config/sounds.json: the shipped file passes the linter, every
// field reaches the synth, a bad entry is named with its field and reason and plays as silence
// while the others still load, a broken file leaves an empty bank, and the game's bank reads
// the asset folder at start (so a retuned file needs no rebuild).

#include "scene/SoundRecipes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/core/FileSystemPaths.h"
#include "engine/core/Log.h"
#include "engine/core/TempDir.h"
#include "scene/SoundBank.h"

namespace game {
namespace {

// Always entry 0 of "effects", so an effect added by a case is reported as effects[1]. It gives
// only a wave and a frequency and leaves the other fields at their defaults.
constexpr const char* kGood = R"({"name": "good", "layers": [{"wave": "sine", "frequencyHz": 440}]})";
// Always entry 0 of "songs". It plays "lead", so a case that passes its own instruments must
// define a working "lead", or this song turns into a problem too.
constexpr const char* kGoodSong =
    R"({"name": "tune", "tempoBpm": 120, "tracks": [{"instrument": "lead", "pattern": "C4 - E4 ."}]})";
constexpr const char* kInstruments = R"({"lead": {"wave": "square", "duty": 0.25}})";

// A file with the good effect and the good song, and `effect` and `song` after them.
std::string File(const std::string& effect, const std::string& song = "",
                 const std::string& instruments = kInstruments) {
    // An empty `effect` or `song` adds neither an entry nor its comma, since JSON allows no
    // trailing comma. The pieces go in as raw text, so a case can pass something that is not an
    // object, such as "[]".
    return std::string(R"({"instruments": )") + instruments + R"(, "effects": [)" + kGood +
           (effect.empty() ? "" : ", " + effect) + R"(], "songs": [)" + kGoodSong +
           (song.empty() ? "" : ", " + song) + "]}";
}

// Returns null for an unknown name, otherwise a pointer into `t.clips`. It is good only while `t`
// lives unchanged, so keep the recipes in a named variable and never pass a temporary.
const ClipRecipe* Clip(const SoundRecipes& t, std::string_view name) {
    for (const auto& c : t.clips)
        if (c.name == name) return &c;
    return nullptr;
}

// Sets $EGGSTORM_ASSETS for the scope.
class AssetsAt final {
  public:
    // The last argument makes setenv replace a value that is already there. setenv copies the
    // text, so `dir` need not outlive this object. The variable belongs to the whole process, and
    // the destructor leaves it unset whatever it held before.
    explicit AssetsAt(const std::filesystem::path& dir) { setenv("EGGSTORM_ASSETS", dir.c_str(), 1); }
    ~AssetsAt() { unsetenv("EGGSTORM_ASSETS"); }
};

TEST(SoundRecipesTest, TheShippedFileHasEveryClipTheGamePlaysAndPassesTheLinter) {
    const SoundRecipes t = ReadSoundRecipes(SoundRecipesPath());
    // The streamed part is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(t.problems.empty()) << t.problems.front().where << ": " << t.problems.front().reason;
    for (std::string_view name : kGameClipNames) {
        const ClipRecipe* c = Clip(t, name);
        ASSERT_NE(c, nullptr) << name;
        // A broken entry keeps its place in the list but has no recipe, so finding the name is not
        // enough.
        EXPECT_TRUE(c->recipe.has_value()) << name;
    }
    std::ostringstream out;
    // The linter returns the number of lines it wrote, so 0 means neither a bad field nor a
    // missing game clip. Its text is shown on failure.
    EXPECT_EQ(LintSoundRecipes(SoundRecipesPath(), out), 0) << out.str();
}

TEST(SoundRecipesTest, EveryFieldReachesTheRecipe) {
    // Sets the fields to values that are checked one by one below. "comment" is an accepted key
    // and raises no problem, unlike a misspelled one. The seed lies above 2147483647, so reading
    // it as a signed 32-bit number would not do.
    const SoundRecipes t = ParseSoundRecipes(File(
        R"({"name": "all", "sampleRate": 22050, "peak": 0.5, "comment": "every field", "layers": [
             {"gain": 0.5, "offsetSec": 0.25, "wave": "noise", "duty": 0.3, "frequencyHz": 900,
              "slideOctavesPerSec": -2, "deltaSlidePerSec": 3, "minFrequencyHz": 40, "vibratoDepth": 0.1,
              "vibratoHz": 7, "arpeggioSemitones": 5, "arpeggioSec": 0.06, "repeatSec": 0.08,
              "attackSec": 0.01, "sustainSec": 0.2, "punch": 0.4, "decaySec": 0.3, "volume": 0.6,
              "lowPassHz": 3000, "highPassHz": 100, "seed": 4000000000}]})",
        R"({"name": "song", "sampleRate": 8000, "tempoBpm": 90, "repeat": 3, "peakLevel": 0.5,
            "lowPassHz": 6000, "tracks": [
              {"instrument": "lead", "volume": 0.2, "gate": 0.5, "stepsPerBeat": 2,
               "pattern": ["C4 -", {"steps": "E4 .", "times": 3}, "| G4"]}]})"));
    ASSERT_TRUE(t.problems.empty()) << t.problems.front().where << ": " << t.problems.front().reason;

    const ClipRecipe& all = *Clip(t, "all");
    EXPECT_EQ(all.sampleRate, 22050);
    // std::get throws if the entry holds the other kind of recipe, so this also checks that an
    // entry of "effects" became an effect. The optional may be dereferenced because the assertion
    // above found no problems.
    const auto& effect = std::get<EffectRecipe>(*all.recipe);
    EXPECT_FLOAT_EQ(effect.peak, 0.5f);
    ASSERT_EQ(effect.layers.size(), 1u);
    const SoundLayer& l = effect.layers[0];
    const engine::SoundRecipe& r = l.recipe;
    EXPECT_FLOAT_EQ(l.gain, 0.5f);
    EXPECT_FLOAT_EQ(l.offsetSec, 0.25f);
    EXPECT_EQ(r.wave, engine::Waveform::Noise);
    EXPECT_EQ(r.seed, 4000000000u);
    // Paired with `want` by position: a new field goes into both arrays at the same place, and
    // into the JSON above. A failure names the index, so "field 3" is deltaSlidePerSec.
    const float got[] = {r.duty,
                         r.frequencyHz,
                         r.slideOctavesPerSec,
                         r.deltaSlidePerSec,
                         r.minFrequencyHz,
                         r.vibratoDepth,
                         r.vibratoHz,
                         r.arpeggioSemitones,
                         r.arpeggioSec,
                         r.repeatSec,
                         r.attackSec,
                         r.sustainSec,
                         r.punch,
                         r.decaySec,
                         r.volume,
                         r.lowPassHz,
                         r.highPassHz};
    const float want[] = {0.3f,  900,   -2,   3,    40,   0.1f, 7,    5,  0.06f,
                          0.08f, 0.01f, 0.2f, 0.4f, 0.3f, 0.6f, 3000, 100};
    for (size_t i = 0; i < std::size(want); ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << "field " << i;

    const ClipRecipe& song = *Clip(t, "song");
    EXPECT_EQ(song.sampleRate, 8000);
    const auto& s = std::get<engine::SongRecipe>(*song.recipe);
    EXPECT_FLOAT_EQ(s.tempoBpm, 90);
    EXPECT_EQ(s.repeat, 3);
    EXPECT_FLOAT_EQ(s.peakLevel, 0.5f);
    EXPECT_FLOAT_EQ(s.lowPassHz, 6000);
    ASSERT_EQ(s.tracks.size(), 1u);
    const engine::TrackRecipe& track = s.tracks[0];
    // The instrument's own fields, with the track's on top.
    EXPECT_EQ(track.instrument.wave, engine::Waveform::Square);
    // Duty comes from the instrument and the next two values from the track. releaseSec is set by
    // neither, so it must equal that of a default Instrument; comparing with the type keeps this
    // true if the default changes.
    EXPECT_FLOAT_EQ(track.instrument.duty, 0.25f);
    EXPECT_FLOAT_EQ(track.instrument.volume, 0.2f);
    EXPECT_FLOAT_EQ(track.instrument.gate, 0.5f);
    EXPECT_FLOAT_EQ(track.instrument.releaseSec, engine::Instrument{}.releaseSec);
    EXPECT_EQ(track.stepsPerBeat, 2);
    // The pieces in order, the repeat written out.
    engine::SongRecipe expanded = s;
    // "C4 -", then "E4 ." three times, then "| G4": nine steps, as the bar sign is not one.
    // Rendered samples are compared instead of pattern text, so the parser may join the pieces
    // with any spacing.
    expanded.tracks[0].pattern = "C4 - E4 . E4 . E4 . | G4";
    EXPECT_EQ(engine::RenderSong(s, 8000).samples, engine::RenderSong(expanded, 8000).samples);

    // Rendered at its own rate.
    const SoundBank bank = BuildSoundBank(t);
    EXPECT_EQ(bank.Find("all")->Samples().sampleRate, 22050);
    EXPECT_EQ(bank.Find("song")->Samples().sampleRate, 8000);
}

TEST(SoundRecipesTest, ABadEntryIsNamedWithItsFieldAndPlaysAsSilenceWhileTheOthersLoad) {
    // 1000 characters repeated 300 times make 300000, over the 262144 allowed, while 300 itself is
    // within the limit for "times", so only the length rule fires. It needs a named string because
    // the table below keeps a bare pointer to its text.
    const std::string kHugePattern =
        R"({"name": "bad", "tempoBpm": 100, "tracks": [{"instrument": "lead", "pattern": [{"steps": ")" +
        std::string(1000, '.') + R"(", "times": 300}]}]})";
    // One of `effect` and `song` is filled and the other is empty. `where` must match in full,
    // `reason` only as a substring.
    struct Case {
        const char* effect;  // or
        const char* song;
        const char* where;
        const char* reason;  // part of it
    };
    // Each entry has exactly one fault, and "[{}]" serves as filler because a layer without fields
    // is valid. The long effect breaks the limit by its second layer, 20 + 30 + 20 = 70 s against
    // 60. The long song has 12 steps of one beat at 1 beat per minute, hence 720 s. Indexes in a
    // path count from 0, but steps in a reason count from 1, so 'H4' after 'C4' is step 2.
    const Case cases[] = {
        // Wrong types.
        {R"({"name": "bad", "layers": [{"frequencyHz": "high"}]})", "", "bad.layers[0].frequencyHz",
         "must be a number from 1 to 48000"},
        {R"({"name": "bad", "layers": {"wave": "sine"}})", "", "bad.layers", "must be a non-empty list"},
        {R"({"name": "bad", "layers": [7]})", "", "bad.layers[0]", "must be an object"},
        {R"({"name": "bad", "layers": [{"seed": 1.5}]})", "", "bad.layers[0].seed", "must be a whole number"},
        {R"({"name": "bad", "layers": [{"wave": 3}]})", "", "bad.layers[0].wave", "non-empty text"},
        {"", R"({"name": "bad", "tempoBpm": 100, "tracks": [{"instrument": "lead", "pattern": 4}]})",
         "bad.tracks[0].pattern", "must be a text of steps"},
        // Out of range.
        {R"({"name": "bad", "layers": [{"duty": 1.5}]})", "", "bad.layers[0].duty", "from 0 to 1"},
        {R"({"name": "bad", "layers": [{"decaySec": -0.1}]})", "", "bad.layers[0].decaySec", "from 0 to 60"},
        {R"({"name": "bad", "sampleRate": 1000, "layers": [{}]})", "", "bad.sampleRate",
         "from 8000 to 192000"},
        {R"({"name": "bad", "peak": 0, "layers": [{}]})", "", "bad.peak", "from 0.01 to 1"},
        {"", R"({"name": "bad", "tempoBpm": 0, "tracks": [{"instrument": "lead", "pattern": "C4"}]})",
         "bad.tempoBpm", "from 1 to 1000"},
        {"", R"({"name": "bad", "tempoBpm": 100, "tracks": [{"instrument": "lead", "stepsPerBeat": 0,
                  "pattern": "C4"}]})",
         "bad.tracks[0].stepsPerBeat", "from 1 to 64"},
        {"", R"({"name": "bad", "tempoBpm": 100, "tracks": [{"instrument": "lead",
                  "pattern": ["C4", {"steps": "D4", "times": 0}]}]})",
         "bad.tracks[0].pattern[1].times", "from 1 to 1000"},
        // Too long to render at start-up.
        {R"({"name": "bad", "layers": [{"sustainSec": 30}, {"offsetSec": 20, "sustainSec": 30, "decaySec": 20}]})",
         "", "bad.layers", "last more than the 60 s allowed"},
        {"", R"({"name": "bad", "tempoBpm": 1, "tracks": [{"instrument": "lead", "stepsPerBeat": 1,
                  "pattern": "C4 . . . . . . . . . . ."}]})",
         "bad.tracks", "last 720 s with the repeats, more than the 600 allowed"},
        {"", kHugePattern.c_str(), "bad.tracks[0].pattern", "is longer than 262144 characters"},
        // Unknown names.
        {R"({"name": "bad", "layers": [{"wave": "sqaure"}]})", "", "bad.layers[0].wave",
         "'sqaure' is not one of square, triangle, saw, sine, noise"},
        {"", R"({"name": "bad", "tempoBpm": 100, "tracks": [{"instrument": "lute", "pattern": "C4"}]})",
         "bad.tracks[0].instrument", "'lute' is not one of \"instruments\""},
        {"", R"({"name": "bad", "tempoBpm": 100, "tracks": [{"instrument": "lead", "pattern": "C4 H4 ."}]})",
         "bad.tracks[0].pattern", "step 2 'H4' is not a note"},
        // Unknown keys, at each level.
        {R"({"name": "bad", "peek": 0.5, "layers": [{}]})", "", "bad.peek", "is not a known key"},
        {R"({"name": "bad", "layers": [{"frequency": 440}]})", "", "bad.layers[0].frequency",
         "is not a known key"},
        {"",
         R"({"name": "bad", "tempoBpm": 100, "tracks": [{"instrument": "lead", "pattern": "C4", "vol": 1}]})",
         "bad.tracks[0].vol", "is not a known key"},
        {"",
         R"({"name": "bad", "tempoBpm": 100, "layers": [], "tracks": [{"instrument": "lead", "pattern": "C4"}]})",
         "bad.layers", "is not a known key"},
        // Missing parts.
        {R"({"name": "bad"})", "", "bad.layers", "is missing"},
        {"", R"({"name": "bad", "tracks": [{"instrument": "lead", "pattern": "C4"}]})", "bad.tempoBpm",
         "is missing"},
        {"", R"({"name": "bad", "tempoBpm": 100, "tracks": [{"instrument": "lead", "pattern": "| |"}]})",
         "bad.tracks[0].pattern", "has no steps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.effect) + c.song);
        const SoundRecipes t = ParseSoundRecipes(File(c.effect, c.song));
        // Exactly one: a bad field must not bring further problems with it, and the lines below
        // read entry 0.
        ASSERT_EQ(t.problems.size(), 1u) << t.problems.back().where << ": " << t.problems.back().reason;
        EXPECT_EQ(t.problems[0].where, c.where);
        EXPECT_NE(t.problems[0].reason.find(c.reason), std::string::npos) << t.problems[0].reason;
        // The good effect, the good song and the bad entry, which stays in the list without a
        // recipe.
        ASSERT_EQ(t.clips.size(), 3u);
        ASSERT_NE(Clip(t, "bad"), nullptr);
        EXPECT_FALSE(Clip(t, "bad")->recipe.has_value());

        const SoundBank bank = BuildSoundBank(t);
        ASSERT_NE(bank.Find("bad"), nullptr) << "the game still finds the clip";
        // Silence is a clip with no samples, not a missing clip, so a lookup by name still
        // succeeds.
        EXPECT_TRUE(bank.Find("bad")->Samples().samples.empty());
        EXPECT_FALSE(bank.Find("good")->Samples().samples.empty());
        EXPECT_FALSE(bank.Find("tune")->Samples().samples.empty());
    }
}

TEST(SoundRecipesTest, AnEntryWithoutAUsableNameIsLeftOut) {
    // Without a usable name the problem is placed by list and index instead of by entry name.
    struct Case {
        const char* effect;
        const char* where;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"layers": [{}]})", "effects[1].name", "is missing"},
        {R"({"name": 5, "layers": [{}]})", "effects[1].name", "non-empty text"},
        // Effects are read first: the song of that name goes.
        {R"({"name": "tune", "layers": [{}]})", "songs[0]", "has the name 'tune' of an earlier entry"},
        {R"({"name": "good", "layers": [{}]})", "effects[1]", "has the name 'good' of an earlier entry"},
        {"[]", "effects[1]", "must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        const SoundRecipes t = ParseSoundRecipes(File(c.effect));
        ASSERT_EQ(t.problems.size(), 1u);
        EXPECT_EQ(t.problems[0].where, c.where);
        EXPECT_NE(t.problems[0].reason.find(c.reason), std::string::npos) << t.problems[0].reason;
        // The rejected entry is dropped altogether, unlike one with a bad field. In the "tune" row
        // the two left are "good" and the effect named "tune", since the song has gone.
        EXPECT_EQ(t.clips.size(), 2u);
        EXPECT_TRUE(Clip(t, "good")->recipe.has_value()) << "the first of a name stays";
    }
}

TEST(SoundRecipesTest, ABrokenInstrumentIsNamedAndSilencesTheSongsThatUseIt) {
    // "sawtooth" is not a wave name; the accepted one is "saw". The fault is reported twice, once
    // at the instrument and once at the song that plays it, while "other" uses "bass" and still
    // loads.
    const SoundRecipes t = ParseSoundRecipes(
        File("", R"({"name": "other", "tempoBpm": 100, "tracks": [{"instrument": "bass", "pattern": "C2"}]})",
             R"({"lead": {"wave": "sawtooth"}, "bass": {"wave": "triangle"}})"));
    ASSERT_EQ(t.problems.size(), 2u);
    EXPECT_EQ(t.problems[0].where, "instruments.lead.wave");
    EXPECT_EQ(t.problems[1].where, "tune.tracks[0].instrument");
    // The reason tells a broken instrument from an unknown one, which reads "is not one of"
    // instead.
    EXPECT_NE(t.problems[1].reason.find("'lead' is broken"), std::string::npos) << t.problems[1].reason;
    EXPECT_FALSE(Clip(t, "tune")->recipe.has_value());
    EXPECT_TRUE(Clip(t, "other")->recipe.has_value());
}

TEST(SoundRecipesTest, ABrokenFileIsOneProblemAndLeavesAnEmptyBank) {
    // Cut-off JSON, a list at the top, no text at all, a section of the wrong type and a
    // misspelled section name. Each stops the whole file with a single problem instead of one for
    // each entry.
    for (const char* text : {"{", "[]", "", R"({"effects": {}})", R"({"effect": []})"}) {
        SCOPED_TRACE(text);
        const SoundRecipes t = ParseSoundRecipes(text);
        ASSERT_EQ(t.problems.size(), 1u);
        EXPECT_TRUE(t.clips.empty());
        EXPECT_TRUE(BuildSoundBank(t).clips.empty());
    }
    const SoundRecipes missing = ReadSoundRecipes("/nonexistent/dir/sounds.json");
    ASSERT_EQ(missing.problems.size(), 1u);
    // "file" stands where an entry's path would be, as there is no entry to name. The end of the
    // reason is the system's own text for a missing file.
    EXPECT_EQ(missing.problems[0].where, "file");
    EXPECT_EQ(missing.problems[0].reason, "cannot be read: No such file or directory");

    testing_support::TempDir dir;
    // One byte over the limit. The content is not valid JSON either, so a reason that speaks of
    // size shows that the size is checked before the text is parsed.
    const auto big = dir.Write("sounds.json", std::string(kMaxSoundRecipesBytes + 1, ' '));
    const SoundRecipes tooBig = ReadSoundRecipes(big);
    ASSERT_EQ(tooBig.problems.size(), 1u);
    EXPECT_NE(tooBig.problems[0].reason.find("more than the"), std::string::npos)
        << tooBig.problems[0].reason;
}

// The game's bank reads <assets>/config/sounds.json when it is made: a retuned file needs no
// rebuild, and each problem is logged with the file.
TEST(SoundRecipesTest, TheGameBankReadsTheAssetFolderAndLogsEachProblemWithTheFile) {
    testing_support::TempDir dir;
    const auto file =
        dir.Write("config/sounds.json", File(R"({"name": "bad", "layers": [{"wave": "sqaure"}]})"));
    // Must be set before the path is asked for and the bank is built, as both depend on it. The
    // file sits in "config" below this folder.
    const AssetsAt assets(dir.path());
    ASSERT_EQ(SoundRecipesPath(), file);
    // Started before the build, so that the lines logged while the file is read are caught.
    engine::LogCapture log;
    const SoundBank bank = BuildSoundBank();
    ASSERT_EQ(bank.clips.size(), 3u);
    EXPECT_FALSE(bank.Find("good")->Samples().samples.empty());
    EXPECT_TRUE(bank.Find("bad")->Samples().samples.empty());
    // A logged problem reads file, place, reason, joined by ": ". The text searched for stops
    // after the bad value, so the list of accepted waves may change.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, file.string() + ": bad.layers[0].wave: 'sqaure'"))
        << (log.lines().empty() ? "" : log.lines()[0]);

    std::filesystem::remove(file);
    // Drops the lines of the first build, so that the check below can match only the second. With
    // the file gone, an empty bank also shows that nothing was kept from the earlier read.
    log.Clear();
    EXPECT_TRUE(BuildSoundBank().clips.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, file.string() + ": file: cannot be read"));
}

TEST(SoundRecipesTest, TheLinterNamesTheFileTheEntryAndWhatTheGameMisses) {
    testing_support::TempDir dir;
    // "coin" is a clip the game plays, given here with a duty above its limit of 1. The linter
    // should therefore report it as broken but not as missing.
    const auto file = dir.Write("sounds.json", File(R"({"name": "coin", "layers": [{"duty": 2}]})"));
    std::ostringstream out;
    const int lines = LintSoundRecipes(file, out);
    const std::string text = out.str();
    EXPECT_NE(text.find(file.string() + ": coin.layers[0].duty: must be a number from 0 to 1\n"),
              std::string::npos)
        << text;
    // Every clip the game plays but "coin" is missing from this small file.
    EXPECT_NE(text.find(file.string() + ": gun1: is missing; the game plays it\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find(": coin: is missing"), std::string::npos) << text;
    // One line for the bad duty and one for each game clip except "coin", which adds up to the
    // number of names. The extra entries "good" and "tune" add no line.
    EXPECT_EQ(lines, static_cast<int>(std::size(kGameClipNames))) << text;
}

}  // namespace
}  // namespace game
