#pragma once
// The game's particle effects as an artist tunes them, read from assets/config/particles.json:
// named engine::ParticleSettings, one JSON key per field (docs/particles.md). The scene asks
// for an effect by name when it builds a template:
//
//   o.AddComponent<engine::ParticleSystem>(ParticleEffects::Of(w).Settings("hit_sparks"));
//
// A bad entry is reported with its name, the field and the reason, and that effect emits
// nothing; the others still load. A file that cannot be read or parsed leaves no effects.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/ParticleSystem.h"

namespace engine {
class World;
}

namespace game {

struct ParticleEffect {
    std::string name;
    engine::ParticleSettings settings;
    // Multiplied by the size the scene builds the effect at (a super chicken, a large meteor).
    bool scaleSpeed = false;
    bool scaleSize = false;
    bool scaleRadius = false;
};

// The names of the effects the scene builds; --lint-maps reports each one the file lacks.
inline constexpr std::string_view kGameParticleEffects[] = {
    "ship_flame", "ship_explosion", "rocket_trail", "rocket_blast", "rocket_hit",   "hit_sparks",
    "feathers",   "feather_sparks", "feather_puff", "blast_puff",   "blast_debris", "blast_sparks"};

// A particle file larger than this is not read (the shipped one is about 8 KiB).
inline constexpr std::uintmax_t kMaxParticleEffectsBytes = 1024 * 1024;

class ParticleEffects final {
  public:
    struct Problem {
        // "file", or an entry's name or place ("feathers", "effects[3]") with the field.
        std::string where;
        std::string reason;
    };

    // Parses the file's text; never throws.
    static ParticleEffects Parse(std::string_view json);
    // Reads and parses a file; a file that cannot be read is one problem at "file". Logs nothing.
    static ParticleEffects Read(const std::filesystem::path& file);
    // Where the game's effects live: <assets>/config/particles.json.
    static std::filesystem::path GamePath();
    // The world's effects: its service, or GamePath() read now (each problem logged with the
    // file) and installed as the service.
    static const ParticleEffects& Of(engine::World& w);

    // The good effect of that name; null when there is none or its entry is bad.
    const ParticleEffect* Find(std::string_view name) const;
    // The settings of effect `name` with its scaled fields multiplied by `scale`. Settings that
    // emit nothing when there is no good effect of that name (an unknown name is logged once).
    engine::ParticleSettings Settings(std::string_view name, float scale = 1.f) const;
    // What an effect that is missing or bad plays: nothing, and it holds no particles.
    static engine::ParticleSettings None();

    // An entry of that name is in the file, good or bad.
    bool Has(std::string_view name) const { return Find(name) || broken_.count(name); }
    // The file was read and parsed (its entries may still be bad).
    bool fileRead() const { return problems_.empty() || problems_.front().where != "file"; }
    const std::vector<ParticleEffect>& effects() const { return effects_; }
    const std::vector<Problem>& problems() const { return problems_; }

  private:
    static ParticleEffects FromJson(const nlohmann::json& top);

    std::vector<ParticleEffect> effects_;
    // The names of bad entries (their problem says why) and unknown names already logged.
    std::set<std::string, std::less<>> broken_;
    mutable std::set<std::string, std::less<>> warned_;
    std::vector<Problem> problems_;
};

// For --lint-maps: writes "<file>: <where>: <reason>" for every problem of `file`, every sprite it
// names that `spritesDir` has no SVG of and, when the file could be read and parsed, every effect
// of kGameParticleEffects it lacks. Returns the number of lines.
int LintParticleEffects(const std::filesystem::path& file, const std::filesystem::path& spritesDir,
                        std::ostream& out);

}  // namespace game
