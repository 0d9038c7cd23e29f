/*
 * Turns a JSON list of named particle effects into engine particle settings and hands them out by
 * name. Parse and Read both end in FromJson, which keeps the entries that read without a failure
 * and records a problem for each other one, so a bad entry does not take the rest with it. Of does
 * this for the game's own file when the world has no such service yet, logs the problems and
 * stores the result as a world service. Settings then gives callers a scaled copy, or an effect
 * that emits nothing. LintParticleEffects runs the same reading but prints what it finds.
 */
#include "scene/ParticleEffects.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <system_error>
#include <utility>

#include "engine/core/FileSystemPaths.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "scene/JsonFields.h"

namespace game {
namespace {

using engine::FloatRange;
using engine::ParticleSettings;
using Json = nlohmann::json;

// Bounds that no effect of the game comes near: beyond them a value is a typing slip.
constexpr double kMaxSec = 3600;
// Also limits the emission rate, and the sorting layer and order in both directions.
constexpr int64_t kMaxCount = 100000;
constexpr double kMaxUnits = 1000;

// ReadEffect passes this whole table to the reader, so another plain number needs only a row here.
// The duration's lower bound lies above zero, which keeps out an effect of no length.
constexpr JsonField<ParticleSettings> kNumbers[] = {
    {"duration", &ParticleSettings::duration, 0.001, kMaxSec},
    {"rateOverTime", &ParticleSettings::rateOverTime, 0, kMaxCount},
    {"spreadAngle", &ParticleSettings::spreadAngle, 0, 180},
    {"radius", &ParticleSettings::radius, 0, kMaxUnits},
    {"startSizeFactor", &ParticleSettings::startSizeFactor, 0, kMaxUnits},
    {"endSizeFactor", &ParticleSettings::endSizeFactor, 0, kMaxUnits},
};

// The bounds of a row apply to both ends of the range. Speed and the two rotations may be
// negative; lifetime and size may not.
constexpr JsonField<ParticleSettings, FloatRange> kRanges[] = {
    {"lifetime", &ParticleSettings::lifetime, 0, kMaxSec},
    {"startSpeed", &ParticleSettings::startSpeed, -kMaxUnits, kMaxUnits},
    {"startSize", &ParticleSettings::startSize, 0, kMaxUnits},
    {"startRotation", &ParticleSettings::startRotation, -3600, 3600},
    {"rotationSpeed", &ParticleSettings::rotationSpeed, -36000, 36000},
};

constexpr std::pair<std::string_view, engine::SimulationSpace> kSpaces[] = {
    {"world", engine::SimulationSpace::World}, {"local", engine::SimulationSpace::Local}};

// A number (a constant) or [min, max].
void ReadRange(JsonFields& f, const JsonField<ParticleSettings, FloatRange>& field, FloatRange& out) {
    // Without the key, the range keeps the value it already had in the settings.
    const Json* v = f.Find(field.key);
    if (!v) return;
    // A plain number makes both ends equal: 3 becomes the range 3 to 3.
    if (v->is_number()) {
        f.Number(field.key, out.min, field.min, field.max);
        out.max = out.min;
        return;
    }
    // Read into a local pair first, so that a list which fails leaves the range as it was. [2, 2]
    // passes, [5, 2] fails on the order check.
    float pair[2];
    if (!f.Numbers(field.key, pair, 2, field.min, field.max, "a number or [min, max]")) return;
    if (pair[0] > pair[1]) {
        f.Fail(field.key, "must be [min, max] with min at most max");
        return;
    }
    out = {pair[0], pair[1]};
}

void ReadColor(JsonFields& f, std::string_view key, engine::Color& out) {
    // Alpha starts at 1, so a colour given as three numbers is opaque.
    float c[4] = {1, 1, 1, 1};
    if (f.Numbers(key, c, 3, 0, 1, "[r, g, b] or [r, g, b, a]")) out = {c[0], c[1], c[2], c[3]};
}

void ReadBursts(JsonFields& f, std::vector<engine::ParticleBurst>& out) {
    const Json* list = f.Find("bursts");
    if (!list) return;
    if (!list->is_array()) {
        f.Fail("bursts", "must be a list of {\"time\", \"count\"}");
        return;
    }
    // A list in the file replaces the bursts already in the settings; an empty list leaves none.
    out.clear();
    for (size_t i = 0; i < list->size() && f.ok(); ++i) {
        // Each burst has its own reader, whose path names the element, such as bursts[1]. Take
        // carries its failure over to the effect's reader, and the loop condition then stops at
        // the first bad burst.
        JsonFields b((*list)[i], f.PathOf("bursts[" + std::to_string(i) + "]"));
        engine::ParticleBurst& burst = out.emplace_back();
        b.Number("time", burst.time, 0, kMaxSec);
        b.Whole("count", burst.count, 0, kMaxCount, true);
        b.RejectOthers();
        f.Take(b);
    }
}

void ReadScaled(JsonFields& f, ParticleEffect& e) {
    const Json* list = f.Find("scaled");
    if (!list) return;
    constexpr const char* kWhat = "must be a list of \"startSpeed\", \"startSize\" and \"radius\"";
    if (!list->is_array()) {
        f.Fail("scaled", kWhat);
        return;
    }
    // The flags are only ever switched on, so a repeated name changes nothing. An element that is
    // not a string is treated as an empty name, matches no branch and fails like an unknown one.
    for (const Json& name : *list) {
        const std::string n = name.is_string() ? name.get<std::string>() : "";
        if (n == "startSpeed") {
            e.scaleSpeed = true;
        } else if (n == "startSize") {
            e.scaleSize = true;
        } else if (n == "radius") {
            e.scaleRadius = true;
        } else {
            f.Fail("scaled", std::string(kWhat) + " (not " + name.dump() + ")");
            return;
        }
    }
}

void ReadEffect(JsonFields& f, ParticleEffect& e) {
    ParticleSettings& s = e.settings;
    // FromJson has already read the name through another reader; this one must still be told of
    // the key, or RejectOthers would refuse it.
    f.Skip("name");
    f.Skip("comment");
    f.Numbers<ParticleSettings>(kNumbers, s);
    for (const auto& r : kRanges) ReadRange(f, r, s.*r.member);
    f.Bool("looping", s.looping);
    f.Bool("playOnAwake", s.playOnAwake);
    ReadBursts(f, s.bursts);
    f.Whole("maxParticles", s.maxParticles, 0, kMaxCount);
    ReadColor(f, "startColor", s.startColor);
    // The end colour is set only if the key is there, so an effect without one keeps the default.
    if (f.Find("endColor")) {
        engine::Color end;
        ReadColor(f, "endColor", end);
        s.endColor = end;
    }
    // With two numbers given, z stays 0.
    float g[3] = {0, 0, 0};
    if (f.Numbers("gravity", g, 2, -kMaxUnits, kMaxUnits, "[x, y] or [x, y, z]"))
        s.gravity = {g[0], g[1], g[2]};
    f.Choice<engine::SimulationSpace>("space", s.space, kSpaces);
    f.Text("sprite", s.sprite);
    f.Whole("sortingLayer", s.sortingLayer, -kMaxCount, kMaxCount);
    f.Whole("sortingOrder", s.sortingOrder, -kMaxCount, kMaxCount);
    ReadScaled(f, e);
    // Has to come after all the reads above, since it refuses the keys that none of them asked
    // for.
    f.RejectOthers();
}

}  // namespace

ParticleEffects ParticleEffects::FromJson(const Json& top) {
    ParticleEffects t;
    JsonFields file(top, "file");
    file.Skip("comment");
    const Json* list = file.Find("effects");
    file.RejectOthers();
    if (!file.ok() || !list || !list->is_array()) {
        t.problems_.push_back({"file", "must be an object whose \"effects\" lists the effects"});
        return t;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string place = "effects[" + std::to_string(i) + "]";
        const Json& j = (*list)[i];
        ParticleEffect e;
        // Until the name is known, problems are placed by index, such as effects[2]; the second
        // reader below places them by the effect's name.
        JsonFields named(j, place);
        if (!named.Text("name", e.name, true)) {
            t.problems_.push_back({named.where(), named.reason() + "; the entry is left out"});
            continue;
        }
        if (t.Has(e.name)) {
            t.problems_.push_back({place, "has the name '" + e.name + "' of an earlier entry; left out"});
            continue;
        }
        JsonFields f(j, e.name);
        ReadEffect(f, e);
        if (f.ok()) {
            t.effects_.push_back(std::move(e));
        } else {
            t.problems_.push_back({f.where(), f.reason()});
            // Remembered so that Settings does not warn about a name whose problem is already
            // recorded.
            t.broken_.insert(e.name);
        }
    }
    return t;
}

ParticleEffects ParticleEffects::Parse(std::string_view text) {
    Json top;
    if (auto failure = JsonFields::Parse(text, top)) {
        ParticleEffects t;
        t.problems_.push_back({"file", *failure});
        return t;
    }
    return FromJson(top);
}

ParticleEffects ParticleEffects::Read(const std::filesystem::path& file) {
    Json top;
    if (auto failure = JsonFields::ReadFile(file, kMaxParticleEffectsBytes, top)) {
        ParticleEffects t;
        t.problems_.push_back({"file", *failure});
        return t;
    }
    return FromJson(top);
}

std::filesystem::path ParticleEffects::GamePath() {
    return engine::AssetDir() / "config" / "particles.json";
}

const ParticleEffects& ParticleEffects::Of(engine::World& w) {
    // A set registered beforehand wins, and the file is then not read.
    if (const ParticleEffects* mine = w.GetService<ParticleEffects>()) return *mine;
    const auto file = GamePath();
    auto effects = std::make_shared<ParticleEffects>(Read(file));
    for (const auto& p : effects->problems())
        engine::LogError("{}: {}: {}; {}", file.string(), p.where, p.reason,
                         p.where == "file" ? "the game shows no particles" : "that effect shows nothing");
    // Taken before the move, after which the local pointer may be empty. The reference stays good
    // as long as the world keeps the service.
    const ParticleEffects& ref = *effects;
    w.SetService(std::move(effects));
    return ref;
}

// The pointer leads into the effects list itself, so it holds only while this set lives and its
// list is unchanged.
const ParticleEffect* ParticleEffects::Find(std::string_view name) const {
    for (const ParticleEffect& e : effects_)
        if (e.name == name) return &e;
    return nullptr;
}

ParticleSettings ParticleEffects::None() {
    ParticleSettings s;
    s.looping = false;
    s.playOnAwake = false;
    s.rateOverTime = 0;
    s.maxParticles = 0;
    return s;
}

ParticleSettings ParticleEffects::Settings(std::string_view name, float scale) const {
    const ParticleEffect* e = Find(name);
    // The insertion into warned_ comes last in the condition: it succeeds once per name, so an
    // effect asked for again and again is logged a single time.
    if (!e) {
        // A bad entry or a broken file was logged when it was read.
        if (fileRead() && !broken_.count(name) && warned_.emplace(name).second)
            engine::LogWarn("particles: no effect '{}' in {}; it shows nothing", name, GamePath().string());
        return None();
    }
    // Scaling works on a copy, so the stored effect stays as read. With scale 2, a startSpeed of 1
    // to 3 becomes 2 to 6, but only if the entry lists it under "scaled".
    ParticleSettings s = e->settings;
    if (e->scaleSpeed) s.startSpeed = {s.startSpeed.min * scale, s.startSpeed.max * scale};
    if (e->scaleSize) s.startSize = {s.startSize.min * scale, s.startSize.max * scale};
    if (e->scaleRadius) s.radius *= scale;
    return s;
}

// Returns the number of lines written, 0 when there is nothing to report.
int LintParticleEffects(const std::filesystem::path& file, const std::filesystem::path& spritesDir,
                        std::ostream& out) {
    const ParticleEffects t = ParticleEffects::Read(file);
    int lines = 0;
    const auto report = [&](std::string_view where, const std::string& reason) {
        out << file.string() << ": " << where << ": " << reason << '\n';
        ++lines;
    };
    for (const auto& p : t.problems()) report(p.where, p.reason);
    for (std::string_view name : kGameParticleEffects)
        if (t.fileRead() && !t.Has(name)) report(name, "is missing; the game shows it");
    // Passing an error code keeps the file test from throwing; a path that can't be examined is
    // reported as a missing sprite. Effects without a sprite name are passed over.
    std::error_code ec;
    for (const ParticleEffect& e : t.effects()) {
        if (!e.settings.sprite.empty() &&
            !std::filesystem::is_regular_file(spritesDir / (e.settings.sprite + ".svg"), ec))
            report(e.name + ".sprite", "no sprite " + e.settings.sprite + ".svg in " + spritesDir.string());
    }
    return lines;
}

}  // namespace game
