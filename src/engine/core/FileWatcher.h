#pragma once
// Tells which of a set of files changed on disk: their modification time or
// size differs from the last look, or they appeared or went. Looks only when
// asked (a few stat calls), so it never runs on its own and needs no thread.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

class FileWatcher final {
  public:
    // Starts watching `file` as it is now (a missing file is watched for its arrival).
    void Watch(const std::filesystem::path& file);
    // The files whose state changed since the last call (or since Watch), in watch order.
    std::vector<std::filesystem::path> Changed();
    std::size_t size() const { return files_.size(); }

  private:
    struct Seen {
        std::filesystem::path file;
        bool exists = false;
        std::filesystem::file_time_type time{};
        std::uintmax_t bytes = 0;
        bool operator==(const Seen&) const = default;
    };
    static Seen Look(const std::filesystem::path& file);

    std::vector<Seen> files_;
};

}  // namespace engine
