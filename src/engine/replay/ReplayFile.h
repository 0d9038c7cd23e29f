#pragma once
// A replay file: a mark, the file format's number, a header (JSON: what the
// run was started with, written by the game), the frames (ReplayCodec), a
// trailer (JSON: how the run ended) and a checksum of all that.
//
//   "EGGSTORM REPLAY\n"  u32 format  u32 n, header  u32 n, frames  u32 n, trailer  u32 checksum
//
// Numbers are little-endian; the frames are a packing byte (0 as they are, 1 deflated with zlib,
// which builds without zlib cannot read), their size (u32) and their bytes; the checksum is
// FNV-1a (32 bits) of every byte before it.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/replay/ReplayCodec.h"

namespace engine {

// A replay that cannot be read or played; what() names the file and the reason.
class ReplayError final : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ReplayFile {
    static constexpr uint32_t kFormat = 1;
    // The most frames a replay whose trailer records no "gameSeconds" may hold: a minute at 60
    // frames a second. Playback stops at a recorded run's game time; without it a tiny file could
    // hold days of quiet frames.
    static constexpr uint64_t kMaxFramesUntimed = 3600;

    nlohmann::json header = nlohmann::json::object();
    nlohmann::json trailer = nlohmann::json::object();
    ReplayFrames frames;

    // Reads and checks the whole file. Throws ReplayError: missing, not a replay, another format,
    // truncated, corrupt.
    static ReplayFile Load(const std::filesystem::path& file);
    // The file's bytes decoded the same way; `name` is what messages call it.
    static ReplayFile Parse(const std::vector<uint8_t>& bytes, const std::string& name);

    // The bytes of a file with these parts (`frames` from ReplayEncoder::Finish).
    static std::vector<uint8_t> Compose(const nlohmann::json& header, const std::vector<uint8_t>& frames,
                                        const nlohmann::json& trailer);
    // Writes the bytes through a temporary file beside `file`, so that a failed write leaves the
    // old file whole. Throws ReplayError naming the file when it cannot.
    static void Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);
};

}  // namespace engine
