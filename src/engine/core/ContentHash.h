#pragma once
// A short fingerprint of content files: a folder (every file under it, by path
// and bytes, in path order) or one file. Two equal fingerprints mean, as near
// as 64 bits can say, the same content.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// 16 hex digits, or "none" when nothing is there. The files of a folder whose path relative to it
// ("sub/name.json") is in `skip` are left out, as if they were not there.
std::string HashContent(const std::filesystem::path& folderOrFile,
                        std::span<const std::string_view> skip = {});
// The fingerprint HashContent gives a file named `name` that holds `bytes`.
std::string HashFileText(std::string_view name, std::string_view bytes);

}  // namespace engine
