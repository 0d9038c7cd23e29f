#pragma once
// Tells which of a set of files changed on disk: their modification time or
// size differs from the last look, or they appeared or went. Looks only when
// asked, so it never runs on its own and needs no thread. On Linux the
// folders of the files are watched with inotify and a look reads its queue
// without waiting, checking only the files it names; elsewhere (or when
// inotify cannot be had) a look checks every file's time and size, as it does
// for a file whose folder cannot be watched (one that does not exist yet).

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

namespace engine {

class FileWatcher final {
  public:
    FileWatcher();
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // Starts watching `file` as it is now (a missing file is watched for its arrival).
    void Watch(const std::filesystem::path& file);
    // The files whose state changed since the last call (or since Watch), in watch order.
    std::vector<std::filesystem::path> Changed();
    std::size_t size() const { return files_.size(); }
    // The platform's change notification is in use (else every look checks every file).
    bool notified() const { return notify_ >= 0; }

  private:
    struct Seen {
        std::filesystem::path file;
        bool exists = false;
        std::filesystem::file_time_type time{};
        std::uintmax_t bytes = 0;
        bool operator==(const Seen&) const = default;
    };
    static Seen Look(const std::filesystem::path& file);
    // With notification: marks the files the queued events name; false when the queue overflowed
    // or could not be read (every file is checked then).
    bool ReadEvents(std::vector<bool>& touched);

    std::vector<Seen> files_;
    // Per file: checked at every look (its folder could not be watched).
    std::vector<bool> polled_;
    int notify_ = -1;
    // Watch descriptor -> folder.
    std::map<int, std::filesystem::path> folders_;
};

}  // namespace engine
