/*
 * Turns sound recipes into named audio clips, either at once or later in small portions.
 * BuildSoundBank adds one clip per recipe entry: an effect goes through Add, a song through
 * AddSong, and an entry without a recipe becomes silence. In a deferred bank the clips hold a
 * function instead of samples, and repeated calls of RenderNext work through them in order.
 */
#include "scene/SoundBank.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace game {

namespace {

using engine::AudioBuffer;

// The layers mixed, each at its offset and gain, then normalised to the effect's peak.
AudioBuffer RenderEffect(const EffectRecipe& effect, int sampleRate) {
    // The rate is set first because the layers are rendered, and their offsets turned into
    // samples, with it: 0.05 s at 44100 Hz is sample 2205. Normalising comes last, so the gains
    // set only the balance between layers.
    AudioBuffer out;
    out.sampleRate = sampleRate;
    for (const SoundLayer& layer : effect.layers) {
        const AudioBuffer part = engine::RenderSound(layer.recipe, out.sampleRate);
        engine::MixInto(out, part, static_cast<size_t>(std::lround(layer.offsetSec * out.sampleRate)),
                        layer.gain);
    }
    engine::NormalizePeak(out, effect.peak);
    return out;
}

// A deferred clip keeps `render` for later; otherwise it is called here and the clip gets finished
// samples.
void Add(SoundBank& bank, bool deferred, const std::string& name, std::function<AudioBuffer()> render) {
    bank.clips.push_back(deferred ? std::make_shared<engine::AudioClip>(name, std::move(render))
                                  : std::make_shared<engine::AudioClip>(name, render()));
}

// A song of a deferred bank is rendered a few notes at a time (RenderNext); played before that,
// it starts once it is rendered.
void AddSong(SoundBank& bank, bool deferred, const std::string& name, const engine::SongRecipe& song,
             int sampleRate) {
    if (!deferred) {
        bank.clips.push_back(std::make_shared<engine::AudioClip>(name, engine::RenderSong(song, sampleRate)));
        return;
    }
    // Shared by the clip's function and bank.songs, so notes already rendered by RenderNext are
    // kept when Finish runs.
    auto render = std::make_shared<engine::SongRender>(song, sampleRate);
    auto clip = std::make_shared<engine::AudioClip>(
        name, [render] { return render->Finish(); }, /*waits=*/true);
    // Copied here before the next line moves it away.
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
    // A half-rendered song stays the first unrendered clip, so the next call goes on with it. When
    // Step returns false, Render() below completes the song through Finish.
    for (const auto& clip : clips) {
        if (clip->rendered()) continue;
        for (const auto& [song, render] : songs)
            if (song == clip && render->Step(kNotesPerCall)) return true;
        clip->Render();
        return true;
    }
    return false;
}

SoundBank BuildSoundBank(const SoundRecipes& recipes, bool deferred) {
    SoundBank bank;
    for (const ClipRecipe& clip : recipes.clips) {
        const int rate = clip.sampleRate;
        if (!clip.recipe) {
            AudioBuffer silence;
            silence.sampleRate = rate;
            // The clip keeps its name and place, so Find still returns it and callers get silence
            // rather than null.
            bank.clips.push_back(std::make_shared<engine::AudioClip>(clip.name, std::move(silence)));
        } else if (const auto* effect = std::get_if<EffectRecipe>(&*clip.recipe)) {
            // The recipe is copied into the function, which in a deferred bank runs after
            // `recipes` may be gone.
            Add(bank, deferred, clip.name, [effect = *effect, rate] { return RenderEffect(effect, rate); });
        } else {
            AddSong(bank, deferred, clip.name, std::get<engine::SongRecipe>(*clip.recipe), rate);
        }
    }
    return bank;
}

// Problems do not stop the build: the good entries still sound, and a problem at "file" comes with
// no clips, which gives an empty bank.
SoundBank BuildSoundBank(bool deferred) {
    const auto file = SoundRecipesPath();
    const SoundRecipes recipes = ReadSoundRecipes(file);
    for (const auto& p : recipes.problems)
        engine::LogError("{}: {}: {}; {}", file.string(), p.where, p.reason,
                         p.where == "file" ? "the game has no sounds" : "a bad entry plays as silence");
    return BuildSoundBank(recipes, deferred);
}

}  // namespace game
