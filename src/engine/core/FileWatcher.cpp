#include "engine/core/FileWatcher.h"

#include <system_error>

namespace engine {

FileWatcher::Seen FileWatcher::Look(const std::filesystem::path& file) {
    Seen s;
    s.file = file;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return s;
    s.time = std::filesystem::last_write_time(file, ec);
    if (ec) return s;
    s.bytes = std::filesystem::file_size(file, ec);
    s.exists = !ec;
    return s;
}

void FileWatcher::Watch(const std::filesystem::path& file) {
    for (const Seen& s : files_)
        if (s.file == file) return;
    files_.push_back(Look(file));
}

std::vector<std::filesystem::path> FileWatcher::Changed() {
    std::vector<std::filesystem::path> out;
    for (Seen& s : files_) {
        Seen now = Look(s.file);
        if (now == s) continue;
        s = std::move(now);
        out.push_back(s.file);
    }
    return out;
}

}  // namespace engine
