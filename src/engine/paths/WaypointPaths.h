#pragma once
// The named waypoint paths of the game, loaded from assets/paths/*.json:
//   {"name": "PathS", "closed": false, "points": [[x, y], ...]}
// Points are control points in world units ([x, y] or [x, y, z]); "closed" may be left out.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec3.h"
#include "engine/paths/WaypointPath.h"

namespace engine {

class WaypointPaths final {
  public:
    WaypointPaths() = default;
    WaypointPaths(const WaypointPaths&) = delete;
    WaypointPaths& operator=(const WaypointPaths&) = delete;

    // Loads every *.json file of dir, in name order. A bad file is logged with its name and
    // reason and skipped; the others still load. Returns the number of paths added.
    int LoadDirectory(const std::filesystem::path& dir);
    // Loads one file; false (and a log error naming it) when it is bad or its name is taken.
    bool LoadFile(const std::filesystem::path& file);
    // --lint-maps: checks every *.json file of dir as LoadDirectory would load it, printing
    // "FILE: reason" for each bad one. Returns how many were bad, -1 when dir is no folder.
    static int Lint(const std::filesystem::path& dir, std::ostream& out);

    // Reads `file` again, for live reloading: a path of a name already loaded takes the file's
    // points in place (pointers to it stay valid), a new name is added. False, with the reason
    // and nothing changed, when the file is bad.
    bool ReloadFile(const std::filesystem::path& file, std::string& reason);

    // Adds a path. An empty name, fewer than 2 distinct points (3 for a closed path) or a
    // name already taken is refused with a log error and gives nullptr. The returned
    // pointer stays valid while this registry lives.
    const WaypointPath* Add(std::string name, std::vector<Vec3> points, bool closed);

    // nullptr when unknown. Never allocates.
    const WaypointPath* Find(std::string_view name) const;
    // All names, sorted.
    std::vector<std::string> Names() const;
    std::size_t size() const { return paths_.size(); }

  private:
    struct PathFile {
        std::string name;
        std::vector<Vec3> points;
        bool closed = false;
    };
    // Reads one path file; nothing, with the reason, when it is bad.
    static std::optional<PathFile> ReadFile(const std::filesystem::path& file, std::string& reason);
    // Reads, checks and adds one file; reason says what is wrong otherwise.
    bool TryLoadFile(const std::filesystem::path& file, std::string& reason);
    // Checks and adds; reason says what is wrong otherwise.
    const WaypointPath* TryAdd(std::string name, std::vector<Vec3> points, bool closed, std::string& reason);

    std::map<std::string, std::unique_ptr<WaypointPath>, std::less<>> paths_;
};

}  // namespace engine
