#pragma once
// The one way the game reads a whole file: only a regular file, never more than a bound given
// per kind of file, never blocking on a FIFO or a device.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Size bounds, by kind of file.
inline constexpr std::uintmax_t kMaxPathFileBytes = 1u << 20;     // assets/paths/*.json
inline constexpr std::uintmax_t kMaxShotFileBytes = 256u << 10;   // assets/shots/*.json
inline constexpr std::uintmax_t kMaxConfigFileBytes = 1u << 20;   // assets/config/*.json, tables
inline constexpr std::uintmax_t kMaxReplayFileBytes = 16u << 20;  // a replay on disk

enum class FileLinks {
    Follow,  // assets: a link the packager made is fine
    Refuse,  // files the game writes itself: a link there was planted
};

// Why a read failed, for callers that answer the kinds differently.
enum class FileReadFailure { None, Missing, NotRegular, TooLarge, Unreadable };

// The whole content of file when it is a regular file of at most maxBytes. Otherwise nothing,
// with why set to the reason ("not a regular file (a FIFO)", "2000000 bytes, more than the
// 1048576 allowed", the system's error text); the caller names the file.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                         std::string& why, FileLinks links = FileLinks::Follow,
                                         FileReadFailure* failure = nullptr);

// What kind of file mode is, as a message names it ("a folder", "a FIFO", ...).
const char* FileTypeName(unsigned mode);

}  // namespace engine
