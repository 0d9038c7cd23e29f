/*
 * Builds a JSON tree from a parsed map, or from a parse error, and writes it as one line. Waves,
 * cells and points each have a builder, and their floats pass through one number helper. Objects
 * keep the order in which their keys are assigned, so moving an assignment moves the key in the
 * output.
 */
#include "level/MapJson.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/FromChars.h"

namespace game {
namespace {

// Keys keep the order of the record fields.
using json = nlohmann::ordered_json;

// The shortest decimal that reads back as the same float, so 0.2f is written
// 0.2 and not 0.20000000298023224.
json Number(float f) {
    // The 1e15 bound keeps the cast well inside int64_t; 3.0f is written as 3.
    if (f == std::trunc(f) && std::fabs(f) < 1e15f) return json(static_cast<int64_t>(f));
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = f;
    engine::FromChars(buf, r.ptr, d);
    return json(d);
}

// Only x and y are written; the map parser sets z to 0.
json Point(const engine::Vec3& p) {
    return json::array({Number(p.x), Number(p.y)});
}

json Points(const std::vector<engine::Vec3>& list) {
    json out = json::array();
    for (const auto& p : list) out.push_back(Point(p));
    return out;
}

json Cell(const InfoEnemy& e) {
    json c = json::object();
    c["Type"] = static_cast<int32_t>(e.Type);
    c["Health"] = e.Health;
    c["dx"] = e.dx;
    c["dy"] = e.dy;
    c["Delay"] = Number(e.Delay);
    c["Speed"] = Number(e.Speed);
    c["Arrow"] = e.Arrow;
    return c;
}

json Wave(const InfoMap& w) {
    json o = json::object();
    o["Width"] = w.Width;
    o["idThienThach"] = w.idThienThach;
    o["TextWave"] = w.TextWave;
    o["posSafe"] = Points(w.posSafe);
    o["posUnSafe"] = Points(w.posUnSafe);
    o["TypeSort"] = w.TypeSort;
    o["Distance"] = Number(w.Distance);
    o["Bonus"] = w.Bonus;
    o["Time"] = Number(w.Time);
    o["Speed"] = Number(w.Speed);
    o["namePath"] = w.namePath;
    o["posStart"] = Point(w.posStart);
    o["rotation"] = w.rotation;
    o["Count"] = w.Count;
    o["Loop"] = w.Loop;
    json grid = json::array();
    for (const auto& row : w.Grid) {
        json r = json::array();
        for (const auto& cell : row) r.push_back(Cell(cell));
        grid.push_back(std::move(r));
    }
    o["Grid"] = std::move(grid);
    return o;
}

std::string Dump(const json& j) {
    // The replace handler is needed because wave titles are copied byte for byte from the map
    // text, and the library's default handler throws on invalid UTF-8.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

std::string MapToJson(const ParsedMap& map) {
    json waves = json::array();
    for (const auto& w : map.waves) waves.push_back(Wave(w));
    json root = json::object();
    root["countWave"] = map.waves.size();
    root["idBoss"] = map.idBoss;
    root["waves"] = std::move(waves);
    return Dump(root);
}

std::string MapErrorToJson(const MapError& error) {
    json root = json::object();
    // Each inner pair starts with a string, so the library builds an object from the list, not an
    // array.
    root["error"] = {{"line", error.line}, {"reason", error.reason}};
    return Dump(root);
}

}  // namespace game
