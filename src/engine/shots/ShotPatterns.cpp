/*
 * Keeps a folder of pattern files in memory under their file names, with parsed patterns in one
 * map and parse or read errors in another. Of finds the world's instance or creates it and runs
 * LoadDirectory, which lists the files, reads each and hands the text to Add. Find looks in the
 * first map; Failure explains a name from the second. Lint goes through the same listing, reading
 * and parsing, but writes the errors to a stream and stores nothing.
 */
#include "engine/shots/ShotPatterns.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/FileRead.h"
#include "engine/core/FileSystemPaths.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Lists the folder itself without its subfolders; the extension must be exactly ".json". Errors
// come back in ec instead of as exceptions, and the list may then be incomplete, so callers test
// ec before using it.
std::vector<std::filesystem::path> PatternFiles(const std::filesystem::path& dir, std::error_code& ec) {
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes the order of loading and of messages
    // repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

// Leaves text untouched on failure.
bool ReadFile(const std::filesystem::path& file, std::string& text, std::string& why) {
    std::optional<std::string> read = ReadWholeFile(file, kMaxShotFileBytes, why);
    if (!read) return false;
    text = std::move(*read);
    return true;
}

std::string Describe(const ShotParseError& e) {
    return e.step.empty() ? e.reason : e.step + ": " + e.reason;
}

}  // namespace

ShotPatterns& ShotPatterns::Of(World& w) {
    if (auto* p = w.GetService<ShotPatterns>()) return *p;
    auto patterns = std::make_shared<ShotPatterns>();
    const auto dir = AssetDir() / "shots";
    // The count is also 0 when files exist but none of them loaded. The service is installed even
    // then, so later calls neither read the folder nor warn again.
    if (patterns->LoadDirectory(dir) == 0) LogWarn("no shot patterns found in {}", dir.string());
    // Taken before the move empties the pointer; the object itself stays where it is.
    ShotPatterns& ref = *patterns;
    w.SetService<ShotPatterns>(std::move(patterns));
    return ref;
}

// Adds to what is already held: patterns whose files are not in dir stay.
int ShotPatterns::LoadDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    const auto files = PatternFiles(dir, ec);
    if (ec) {
        LogError("shot patterns: cannot read folder {}: {}", dir.string(), ec.message());
        return 0;
    }
    int added = 0;
    for (const auto& file : files) {
        const std::string name = file.stem().string();
        std::string text;
        std::string why;
        if (!ReadFile(file, text, why)) {
            // Recorded under the pattern's name so that Failure can give the reason later, just as
            // for a parse error.
            failures_[name] = {"", "cannot read " + file.string() + ": " + why};
            LogError("shot pattern file {}: {}", file.string(), why);
            continue;
        }
        if (Add(name, text)) {
            ++added;
        } else {
            // Add has just stored this entry, so operator[] finds it and inserts nothing.
            LogError("shot pattern file {}: {}", file.string(), Describe(failures_[name]));
        }
    }
    return added;
}

// A text that fails also removes the earlier pattern of that name, so Find does not go on
// returning an outdated one. Success clears the old error in turn.
bool ShotPatterns::Add(const std::string& name, std::string_view text) {
    ShotParseResult r = ParseShotPattern(text);
    if (!r.ok()) {
        patterns_.erase(name);
        failures_[name] = std::move(r.error);
        return false;
    }
    failures_.erase(name);
    // Replacing a pattern assigns into the existing map node, so a pointer from Find keeps its
    // address but sees new contents. Only the erase above makes such a pointer dangle.
    patterns_.insert_or_assign(name, std::move(*r.pattern));
    return true;
}

// The maps' transparent std::less<> compares the string_view directly, without building a
// std::string.
const ShotPattern* ShotPatterns::Find(std::string_view name) const {
    const auto it = patterns_.find(name);
    return it != patterns_.end() ? &it->second : nullptr;
}

// Returns an empty string for a name that is loaded and has no recorded failure.
std::string ShotPatterns::Failure(std::string_view name) const {
    if (const auto it = failures_.find(name); it != failures_.end()) return Describe(it->second);
    return patterns_.count(name) ? std::string() : std::string("no such pattern");
}

int ShotPatterns::Lint(const std::filesystem::path& dir, std::ostream& out) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        out << dir.string() << ": no shot patterns folder\n";
        return -1;
    }
    const auto files = PatternFiles(dir, ec);
    // A folder that exists but cannot be listed also gives -1, so that it is not mistaken for 0
    // bad files.
    if (ec) {
        out << dir.string() << ": cannot list the folder: " << ec.message() << '\n';
        return -1;
    }
    int bad = 0;
    for (const auto& file : files) {
        std::string text;
        std::string why;
        if (!ReadFile(file, text, why)) {
            out << file.string() << ": " << why << '\n';
            ++bad;
            continue;
        }
        const ShotParseResult r = ParseShotPattern(text);
        if (r.ok()) continue;
        // The word "file" fills the place of an empty step, so each parse error line keeps its
        // three parts.
        out << file.string() << ": " << (r.error.step.empty() ? "file" : r.error.step) << ": "
            << r.error.reason << '\n';
        ++bad;
    }
    return bad;
}

}  // namespace engine
