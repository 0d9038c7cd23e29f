#pragma once
// The one way the game replaces a whole file it owns: written aside to FILE.tmp (created new,
// never through a link), then renamed over FILE, so that a failed write leaves the old file whole
// and a link or special file planted there is never written through.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Writes the parts, one after the other, as the whole of file. Refuses when file is there and is
// not a regular file (a link, a device, a folder: left as it is). A FILE.tmp left by an earlier
// run is removed only when it is a regular file of this user; anything else there is refused.
// False with why (the real cause) when the file could not be written.
// tmpSuffix: writers that may run at once on one file give each its own (".<thread>.tmp").
bool ReplaceFile(const std::filesystem::path& file, std::span<const std::span<const char>> parts,
                 std::string& why, std::string_view tmpSuffix = ".tmp");

// One part.
bool ReplaceFile(const std::filesystem::path& file, std::span<const char> bytes, std::string& why,
                 std::string_view tmpSuffix = ".tmp");

// The same for a file only its owner may read or write (mode 0600 from its creation on).
bool ReplacePrivateFile(const std::filesystem::path& file, std::span<const char> bytes, std::string& why);

}  // namespace engine
