/*
 * Loads named paths from JSON files, validates them and keeps them in a map that owns each path.
 * Files go through ReadFile, which checks the document's form, then TryAdd, which checks the name
 * and the number of distinct points. Both report failure through a reason string, leaving the
 * public callers to log it, print it or hand it on. ReloadFile shares the reading step but
 * overwrites an existing path in place.
 */
#include "engine/paths/WaypointPaths.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/FileRead.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// Reads the "points" array; reason says what is wrong otherwise.
bool ReadPoints(const json& points, std::vector<Vec3>& out, std::string& reason) {
    if (!points.is_array()) {
        reason = "\"points\" must be an array of [x, y]";
        return false;
    }
    out.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const json& p = points[i];
        const bool shaped = p.is_array() && (p.size() == 2 || p.size() == 3) &&
                            std::all_of(p.begin(), p.end(), [](const json& v) { return v.is_number(); });
        if (!shaped) {
            std::string shown = p.dump();
            // A value of 200 characters is shown as its first 57 plus three dots, 60 in all.
            if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
            reason = fmt::format("points[{}] is {}, expected [x, y]", i, shown);
            return false;
        }
        const Vec3 v{p[0].get<float>(), p[1].get<float>(), p.size() == 3 ? p[2].get<float>() : 0.0f};
        // Tested after the conversion: 1e39 is a valid double in the JSON but too large for a
        // float.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            reason = fmt::format("points[{}] is not finite", i);
            return false;
        }
        out.push_back(v);
    }
    return true;
}

std::vector<std::filesystem::path> PathFiles(const std::filesystem::path& dir, std::error_code& ec) {
    std::vector<std::filesystem::path> files;
    // is_regular_file writes to ec too, but increment overwrites it before the loop tests it
    // again, so an entry that cannot be examined is skipped without ending the listing.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
    }
    // Directory order is unspecified. Sorting settles which of two files with the same path name
    // is loaded first and so keeps the name.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int WaypointPaths::LoadDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    const std::vector<std::filesystem::path> files = PathFiles(dir, ec);
    // The whole listing is done before any file is loaded, so an error partway through it adds no
    // paths at all.
    if (ec) {
        LogError("waypoint paths: cannot read folder {}: {}", dir.string(), ec.message());
        return 0;
    }
    int added = 0;
    for (const std::filesystem::path& file : files) {
        if (LoadFile(file)) ++added;
    }
    return added;
}

bool WaypointPaths::LoadFile(const std::filesystem::path& file) {
    std::string reason;
    if (TryLoadFile(file, reason)) return true;
    LogError("waypoint path file {}: {}", file.string(), reason);
    return false;
}

int WaypointPaths::Lint(const std::filesystem::path& dir, std::ostream& out) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        out << dir.string() << ": no paths folder\n";
        return -1;
    }
    const std::vector<std::filesystem::path> files = PathFiles(dir, ec);
    if (ec) {
        out << dir.string() << ": cannot list the folder: " << ec.message() << '\n';
        // A failed listing also gives -1, which keeps it apart from 0, a folder with no bad files.
        return -1;
    }
    // One scratch registry serves all the files, so a name used by two of them is reported for the
    // second.
    WaypointPaths paths;
    int bad = 0;
    for (const std::filesystem::path& file : files) {
        std::string reason;
        if (paths.TryLoadFile(file, reason)) continue;
        out << file.string() << ": " << reason << '\n';
        ++bad;
    }
    return bad;
}

bool WaypointPaths::TryLoadFile(const std::filesystem::path& file, std::string& reason) {
    std::optional<PathFile> read = ReadFile(file, reason);
    // When reading fails, TryAdd is not called and the reason from ReadFile stands.
    return read && TryAdd(std::move(read->name), std::move(read->points), read->closed, reason);
}

std::optional<WaypointPaths::PathFile> WaypointPaths::ReadFile(const std::filesystem::path& file,
                                                               std::string& reason) {
    const std::optional<std::string> text = ReadWholeFile(file, kMaxPathFileBytes, reason);
    if (!text) return std::nullopt;
    // Checked on the raw text before parsing, which bounds the depth for whatever recurses into
    // the values later, such as the dump of a bad point.
    if (JsonDepth(*text) > kMaxJsonDepth) {
        reason = fmt::format("nested more than {} levels deep", kMaxJsonDepth);
        return std::nullopt;
    }
    json doc;
    try {
        doc = json::parse(*text);
    } catch (const json::exception& e) {
        reason = e.what();
        return std::nullopt;
    }
    // The order matters: on this non-const json, operator[] throws for most non-objects and
    // inserts a null for a missing key, so is_object and contains come first. These tests stand
    // outside the try block, and checking types here keeps the get and value calls below from
    // throwing.
    if (!doc.is_object()) {
        reason = "top level must be an object";
    } else if (!doc.contains("name") || !doc["name"].is_string()) {
        reason = "\"name\" must be a string";
    } else if (doc.contains("closed") && !doc["closed"].is_boolean()) {
        reason = "\"closed\" must be true or false";
    } else if (!doc.contains("points")) {
        reason = "\"points\" is missing";
    } else {
        PathFile out;
        if (ReadPoints(doc["points"], out.points, reason)) {
            out.name = doc["name"].get<std::string>();
            out.closed = doc.value("closed", false);
            return out;
        }
    }
    return std::nullopt;
}

bool WaypointPaths::ReloadFile(const std::filesystem::path& file, std::string& reason) {
    std::optional<PathFile> read = ReadFile(file, reason);
    if (!read) return false;
    // Matched by the name inside the file, not the file's own name. Changing that name therefore
    // adds a second path and leaves the old one loaded.
    const auto it = paths_.find(read->name);
    if (it == paths_.end())
        return TryAdd(std::move(read->name), std::move(read->points), read->closed, reason);
    // Built apart from the loaded path and moved into it only after the check, so a refused file
    // leaves followers on the old curve. A follower keeps its distance across the swap: at 8 on an
    // open path now 5 long, its next forward Advance clamps to 5 and ends.
    WaypointPath made(read->name, std::move(read->points), read->closed);
    const std::size_t needed = read->closed ? 3 : 2;
    if (made.ControlPoints().size() < needed) {
        reason = fmt::format("{} path needs at least {} distinct points, has {}",
                             read->closed ? "a closed" : "an open", needed, made.ControlPoints().size());
        return false;
    }
    *it->second = std::move(made);
    return true;
}

const WaypointPath* WaypointPaths::Add(std::string name, std::vector<Vec3> points, bool closed) {
    std::string reason;
    // Copied because the name is moved into TryAdd but is still needed for the log line.
    const std::string shown = name;
    const WaypointPath* path = TryAdd(std::move(name), std::move(points), closed, reason);
    if (!path) LogError("waypoint path \"{}\": {}", shown, reason);
    return path;
}

const WaypointPath* WaypointPaths::TryAdd(std::string name, std::vector<Vec3> points, bool closed,
                                          std::string& reason) {
    if (name.empty()) {
        reason = "empty name";
        return nullptr;
    }
    if (paths_.count(name)) {
        reason = fmt::format("a path named \"{}\" is already loaded", name);
        return nullptr;
    }
    auto path = std::make_unique<WaypointPath>(name, std::move(points), closed);
    // Counted after the path has dropped repeats. The points A, A, B leave 2, enough for an open
    // path but not a closed one; A, B, A closed also leaves 2, as the last equals the first.
    const std::size_t needed = closed ? 3 : 2;
    if (path->ControlPoints().size() < needed) {
        reason = fmt::format("{} path needs at least {} distinct points, has {}",
                             closed ? "a closed" : "an open", needed, path->ControlPoints().size());
        return nullptr;
    }
    // Taken before ownership moves into the map. The path lives on the heap, so its address does
    // not change as entries are added.
    const WaypointPath* result = path.get();
    paths_.emplace(std::move(name), std::move(path));
    return result;
}

const WaypointPath* WaypointPaths::Find(std::string_view name) const {
    // The map's std::less<> compares a string_view with the keys directly, without building a
    // std::string.
    const auto it = paths_.find(name);
    return it != paths_.end() ? it->second.get() : nullptr;
}

std::vector<std::string> WaypointPaths::Names() const {
    std::vector<std::string> names;
    names.reserve(paths_.size());
    // The map iterates in key order, which is what makes the result sorted.
    for (const auto& [name, path] : paths_) names.push_back(name);
    return names;
}

}  // namespace engine
