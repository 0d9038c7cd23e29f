#pragma once
// A short fingerprint of content files: a folder (every file under it, by path
// and bytes, in path order) or one file. Two equal fingerprints mean, as near
// as 64 bits can say, the same content.

#include <filesystem>
#include <string>

namespace engine {

// 16 hex digits, or "none" when nothing is there.
std::string HashContent(const std::filesystem::path& folderOrFile);

}  // namespace engine
