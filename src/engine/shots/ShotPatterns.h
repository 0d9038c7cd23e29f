#pragma once
// The bullet patterns of the game, loaded from assets/shots/*.json: one
// pattern per file, named after the file without ".json". A file that does
// not parse is kept as a failure with its reason, so that a controller asking
// for it can say why it fires nothing.

#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

#include "engine/shots/ShotPattern.h"

namespace engine {

class World;

class ShotPatterns final {
  public:
    ShotPatterns() = default;
    ShotPatterns(const ShotPatterns&) = delete;
    ShotPatterns& operator=(const ShotPatterns&) = delete;

    // The world's patterns: its service, or one loaded from AssetDir()/shots and installed now.
    static ShotPatterns& Of(World& w);

    // Loads every *.json file of dir; a bad one is logged with its file, step and reason.
    // Returns the number of patterns that loaded.
    int LoadDirectory(const std::filesystem::path& dir);
    // Parses `text` as the pattern `name` (replacing one of that name). False when it fails;
    // the failure is kept for Failure().
    bool Add(const std::string& name, std::string_view text);

    // nullptr when unknown or failed to load. Never allocates.
    const ShotPattern* Find(std::string_view name) const;
    // Why `name` is not available: its parse error ("step: reason"), or "no such pattern".
    std::string Failure(std::string_view name) const;
    std::size_t size() const { return patterns_.size(); }

    // Checks every *.json file of dir and writes one line per bad file:
    // "<file>: <step>: <reason>". Returns the number of bad files (-1: no such folder).
    static int Lint(const std::filesystem::path& dir, std::ostream& out);

  private:
    std::map<std::string, ShotPattern, std::less<>> patterns_;
    std::map<std::string, ShotParseError, std::less<>> failures_;
};

}  // namespace engine
