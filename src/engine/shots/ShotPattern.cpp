/*
 * Turns a pattern's JSON text into a flat list of ops plus a list of volleys, checking each value
 * before it is stored. ParseShotPattern reads the text into a JSON document, then one Parser walks
 * it: Top calls Steps, Steps calls Step for each entry, and Step goes to Fire or Repeat, which
 * calls Steps again for its body. Ops and volleys are appended to the shared pattern in reading
 * order, while seconds and bullets travel back up as return values. The first broken rule throws a
 * Failure that ends the walk, and the half-filled pattern is dropped.
 */
#include "engine/shots/ShotPattern.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

// Carries the step path and reason from Fail to ParseShotPattern. It does not derive from
// std::exception, so a handler for that type would not catch it.
struct Failure {
    std::string step;
    std::string reason;
};

// Good for one pattern: it appends to out_, only ever raises out_.depth, and takes the bullet
// defaults from out_ itself, so it needs a freshly constructed ShotPattern that outlives it.
class Parser {
  public:
    explicit Parser(ShotPattern& out) : out_(out) {}

    void Top(const json& doc) {
        if (!doc.is_object()) Fail("", "the file must hold one JSON object");
        OnlyKeys(doc, "", {"bullet", "delay", "steps"});
        // operator[] on a const json needs the key to exist, so each lookup in this class comes
        // after a contains check.
        if (doc.contains("bullet")) Bullet(doc["bullet"]);
        out_.delay = Number(doc, "delay", "", 0, 0, 60);
        if (!doc.contains("steps")) Fail("", "\"steps\" is missing");
        const Totals t = Steps(doc["steps"], "steps", 1);
        out_.cycleSeconds = t.seconds;
        out_.cycleBullets = t.bullets;
        // These two limits need the totals of the whole walk, so they come last. The initial delay
        // is not counted, as it is not part of the cycle.
        if (t.seconds < ShotLimits::kMinCycleSeconds)
            Fail("steps", "one run through the steps waits " + Num(t.seconds) + " s; it needs at least " +
                              Num(ShotLimits::kMinCycleSeconds) +
                              " s of \"wait\", or it would fire without end");
        // Multiplying avoids a division by the cycle time. Twelve bullets with a wait of 0.6 s
        // pass, since the limit is 2000 * 0.6 = 1200; the shortest cycle of 0.01 s allows 20.
        if (t.bullets > ShotLimits::kMaxBulletsPerSecond * t.seconds)
            Fail("steps", "fires " + Num(t.bullets) + " bullets every " + Num(t.seconds) + " s; at most " +
                              Num(ShotLimits::kMaxBulletsPerSecond) + " a second are allowed");
    }

  private:
    // Doubles, because nested repeats multiply: eight levels of 1000 times give 1e24 rounds, far
    // beyond a 64-bit integer.
    struct Totals {
        double seconds = 0;
        double bullets = 0;
    };

    // Being noreturn lets a function with a result, such as Step, end in a call to it.
    [[noreturn]] static void Fail(std::string step, std::string reason) {
        throw Failure{std::move(step), std::move(reason)};
    }

    static std::string Num(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }

    // Rejects keys outside the list, so that a misspelt optional key is reported instead of
    // silently leaving its default in force. An empty object passes.
    static void OnlyKeys(const json& obj, const std::string& at, std::initializer_list<const char*> keys) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = false;
            for (const char* k : keys) known = known || it.key() == k;
            if (!known) {
                std::string list;
                for (const char* k : keys) list += std::string(list.empty() ? "" : ", ") + "\"" + k + "\"";
                Fail(at, "unknown key \"" + it.key() + "\" (expected " + list + ")");
            }
        }
    }

    // Returns the fallback unchecked when the key is absent, so callers must pass a valid one. A
    // key that is present with null is an error, not a request for the default. Both bounds are
    // inclusive.
    static float Number(const json& obj, const char* key, const std::string& at, float fallback, double lo,
                        double hi) {
        if (!obj.contains(key)) return fallback;
        const json& v = obj[key];
        if (!v.is_number()) Fail(at, "\"" + std::string(key) + "\" must be a number");
        const double d = v.get<double>();
        // NaN compares false with both bounds, so the range tests alone would let it through. The
        // test is made on the double, before narrowing to float.
        if (!std::isfinite(d) || d < lo || d > hi)
            Fail(at, "\"" + std::string(key) + "\" is " + Num(d) + "; it must lie in [" + Num(lo) + ", " +
                         Num(hi) + "]");
        return static_cast<float>(d);
    }

    // Accepts only numbers written as integers: 12 passes, while 12.0 is stored as floating point
    // and fails.
    static int32_t Whole(const json& obj, const char* key, const std::string& at, int32_t fallback,
                         int32_t lo, int32_t hi) {
        if (!obj.contains(key)) return fallback;
        const json& v = obj[key];
        if (!v.is_number_integer())
            Fail(at, "\"" + std::string(key) + "\" must be a whole number from " + std::to_string(lo) +
                         " to " + std::to_string(hi));
        // Read as 64 bits so that the range test sees the real size: 4294967297 cut to 32 bits
        // first would become 1 and pass.
        const auto n = v.get<int64_t>();
        if (n < lo || n > hi)
            Fail(at, "\"" + std::string(key) + "\" is " + std::to_string(n) + "; it must be from " +
                         std::to_string(lo) + " to " + std::to_string(hi));
        return static_cast<int32_t>(n);
    }

    void Bullet(const json& b) {
        const std::string at = "bullet";
        if (!b.is_object()) Fail(at, "\"bullet\" must be an object");
        OnlyKeys(b, at, {"sprite", "size", "radius"});
        if (b.contains("sprite")) {
            if (!b["sprite"].is_string() || b["sprite"].get<std::string>().empty())
                Fail(at, "\"sprite\" must be a sprite name");
            out_.bullet.sprite = b["sprite"].get<std::string>();
        }
        // The current field is the fallback, so an absent key keeps the default of ShotBulletLook.
        out_.bullet.size = Number(b, "size", at, out_.bullet.size, 0.02, 3);
        out_.bullet.radius = Number(b, "radius", at, out_.bullet.radius, 0.01, 1.5);
    }

    // Adds up the totals of one list of steps. The top list has depth 1, so depth - 1 is the
    // number of repeats around the list: the body of a repeat inside a repeat arrives with depth 3
    // and sets out_.depth to 2.
    Totals Steps(const json& steps, const std::string& at, int depth) {
        if (!steps.is_array() || steps.empty()) Fail(at, "must be a non-empty list of steps");
        // Tested before going into the steps, which also bounds the recursion of this walk.
        if (depth - 1 > ShotLimits::kMaxDepth)
            Fail(at, "repeats nest deeper than " + std::to_string(ShotLimits::kMaxDepth));
        if (depth - 1 > out_.depth) out_.depth = depth - 1;
        Totals sum;
        for (size_t i = 0; i < steps.size(); ++i) {
            const std::string here = at + "[" + std::to_string(i) + "]";
            const Totals t = Step(steps[i], here, depth);
            sum.seconds += t.seconds;
            sum.bullets += t.bullets;
        }
        return sum;
    }

    Totals Step(const json& s, const std::string& at, int depth) {
        if (!s.is_object() || s.size() != 1)
            Fail(at, "a step is an object with one key: \"fire\", \"wait\" or \"repeat\"");
        // Counts ops, not JSON steps. A repeat takes two, its Repeat and its EndRepeat, so a
        // repeat around a single wait uses up three.
        if (static_cast<int32_t>(out_.ops.size()) >= ShotLimits::kMaxSteps)
            Fail(at, "more than " + std::to_string(ShotLimits::kMaxSteps) + " steps");
        const std::string& key = s.begin().key();
        const json& v = s.begin().value();
        if (key == "wait") {
            if (!v.is_number()) Fail(at, "\"wait\" must be a number of seconds");
            const double d = v.get<double>();
            if (!std::isfinite(d) || d < 0 || d > 60)
                Fail(at, "\"wait\" is " + Num(d) + "; it must lie in [0, 60]");
            // A wait of 0 is allowed here; only the cycle as a whole has a minimum, which Top
            // checks.
            out_.ops.push_back({ShotOp::Kind::Wait, 0, static_cast<float>(d)});
            return {d, 0};
        }
        if (key == "fire") {
            // Fire has to run first, as it appends the volley that fires.back() then reads. The
            // tell counts as time, so a volley with a tell of 0.5 meets the minimum cycle without
            // any wait.
            const double bullets = Fire(v, at + ".fire");
            return {out_.fires.back().tell, bullets};
        }
        if (key == "repeat") return Repeat(v, at + ".repeat", depth);
        Fail(at, "unknown step \"" + key + "\" (expected \"fire\", \"wait\" or \"repeat\")");
    }

    // Brackets the body between two ops and scales its totals. With "times" 3 around a 12-bullet
    // volley and a wait of 0.2, an empty program becomes Repeat(3), Fire(0), Wait(0.2),
    // EndRepeat(0), and the result is 0.6 s and 36 bullets.
    Totals Repeat(const json& r, const std::string& at, int depth) {
        if (!r.is_object()) Fail(at, "\"repeat\" must be an object with \"times\" and \"steps\"");
        OnlyKeys(r, at, {"times", "steps"});
        if (!r.contains("times")) Fail(at, "\"times\" is missing");
        const int32_t times = Whole(r, "times", at, 1, 1, ShotLimits::kMaxTimes);
        if (!r.contains("steps")) Fail(at, "\"steps\" is missing");
        // Taken before the push, so it is the place of the Repeat op itself. An index stays right
        // when the body makes ops reallocate; a pointer would not.
        const auto open = static_cast<int32_t>(out_.ops.size());
        out_.ops.push_back({ShotOp::Kind::Repeat, times, 0});
        const Totals body = Steps(r["steps"], at + ".steps", depth + 1);
        out_.ops.push_back({ShotOp::Kind::EndRepeat, open, 0});
        return {body.seconds * times, body.bullets * times};
    }

    // Appends one volley and the op that refers to it, once the whole object has been checked, and
    // returns the bullet count for the cycle totals.
    int32_t Fire(const json& f, const std::string& at) {
        if (!f.is_object()) Fail(at, "\"fire\" must be an object");
        OnlyKeys(f, at,
                 {"count", "spread", "direction", "jitter", "speed", "accel", "minSpeed", "maxSpeed", "turn",
                  "offset", "tell"});
        ShotFire fire;
        fire.count = Whole(f, "count", at, 1, 1, ShotLimits::kMaxCount);
        fire.spread = Number(f, "spread", at, 0, 0, 360);
        fire.jitter = Number(f, "jitter", at, 0, 0, 180);
        fire.accel = Number(f, "accel", at, 0, -50, 50);
        fire.minSpeed = Number(f, "minSpeed", at, fire.minSpeed, 0.05, 50);
        fire.maxSpeed = Number(f, "maxSpeed", at, fire.maxSpeed, 0.05, 50);
        // Compared after defaults are filled in, so a file that sets only "minSpeed" to 20 fails
        // against the default maximum of 12.
        if (fire.minSpeed > fire.maxSpeed) Fail(at, "\"minSpeed\" is above \"maxSpeed\"");
        fire.turn = Number(f, "turn", at, 0, -720, 720);
        fire.offset = Number(f, "offset", at, 0, 0, 5);
        fire.tell = Number(f, "tell", at, 0, 0, 5);
        if (f.contains("speed")) {
            const json& sp = f["speed"];
            if (sp.is_number()) {
                fire.speedMin = fire.speedMax = Number(f, "speed", at, 2, 0.05, 50);
            } else if (sp.is_array() && sp.size() == 2 && sp[0].is_number() && sp[1].is_number()) {
                const double a = sp[0].get<double>(), b = sp[1].get<double>();
                // Testing a against the lower bound and b against the upper one is enough, since a
                // <= b covers the other two cases.
                if (!std::isfinite(a) || !std::isfinite(b) || a < 0.05 || b > 50 || a > b)
                    Fail(at, "\"speed\" [min, max] must have 0.05 <= min <= max <= 50");
                fire.speedMin = static_cast<float>(a);
                fire.speedMax = static_cast<float>(b);
            } else {
                Fail(at, "\"speed\" must be a number or [min, max]");
            }
        }
        if (f.contains("direction")) Direction(f["direction"], at + ".direction", fire);
        // The size before the push is the index the new volley will get.
        const auto index = static_cast<int32_t>(out_.fires.size());
        out_.fires.push_back(fire);
        out_.ops.push_back({ShotOp::Kind::Fire, index, 0});
        return fire.count;
    }

    static void Direction(const json& d, const std::string& at, ShotFire& fire) {
        if (!d.is_object()) Fail(at, "\"direction\" must be an object with \"type\"");
        OnlyKeys(d, at, {"type", "angle", "start"});
        if (!d.contains("type") || !d["type"].is_string())
            Fail(at, "\"type\" must be \"absolute\", \"aim\", \"relative\" or \"step\"");
        const std::string type = d["type"].get<std::string>();
        if (type == "absolute") {
            fire.aim = ShotAim::Absolute;
        } else if (type == "aim") {
            fire.aim = ShotAim::Target;
        } else if (type == "relative") {
            fire.aim = ShotAim::Relative;
        } else if (type == "step") {
            fire.aim = ShotAim::Step;
        } else {
            Fail(at,
                 "unknown type \"" + type + "\" (expected \"absolute\", \"aim\", \"relative\" or \"step\")");
        }
        // For the other types the angle is an offset or an increment, so it must default to 0.
        // Keeping the struct's -90 would turn a plain "aim" volley a quarter circle away from its
        // target.
        const float fallback = fire.aim == ShotAim::Absolute ? -90.f : 0.f;
        fire.angle = Number(d, "angle", at, fallback, -3600, 3600);
        if (d.contains("start") && fire.aim != ShotAim::Step)
            Fail(at, "\"start\" only goes with type \"step\"");
        fire.start = Number(d, "start", at, -90, -3600, 3600);
    }

    ShotPattern& out_;
};

}  // namespace

ShotParseResult ParseShotPattern(std::string_view text) {
    ShotParseResult result;
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        result.error = {"", std::string("not valid JSON: ") + e.what()};
        return result;
    }
    // Filled apart from the result and moved in only on success, so ok() stays false after a
    // failure.
    ShotPattern pattern;
    try {
        Parser(pattern).Top(doc);
    } catch (const Failure& f) {
        result.error = {f.step, f.reason};
        return result;
    } catch (const json::exception& e) {
        // Thrown by the JSON library during the walk, with no step known, so the path stays empty.
        result.error = {"", e.what()};
        return result;
    }
    result.pattern = std::move(pattern);
    return result;
}

}  // namespace engine
