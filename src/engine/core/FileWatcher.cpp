/*
 * Remembers how each watched file looked and, when asked, reports those that look different now.
 * Inotify events only narrow down which files to check; comparing a fresh Look with the stored one
 * decides what counts as a change. files_ and polled_ share one index, as does the touched list
 * made in Changed, so Watch adds to both together.
 */
#include "engine/core/FileWatcher.h"

#include <system_error>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#define EGGSTORM_INOTIFY 1
#endif

namespace engine {

FileWatcher::FileWatcher() {
#ifdef EGGSTORM_INOTIFY
    // Non-blocking, so that reading an empty queue returns at once instead of stalling Changed.
    notify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
#endif
}

FileWatcher::~FileWatcher() {
#ifdef EGGSTORM_INOTIFY
    if (notify_ >= 0) close(notify_);
#endif
}

FileWatcher::Seen FileWatcher::Look(const std::filesystem::path& file) {
    Seen s;
    s.file = file;
    std::error_code ec;
    // A missing file keeps the default time and size, so two looks at it compare equal and report
    // nothing.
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
    // Polled until a folder watch is known to work; the early returns below rely on this.
    polled_.push_back(true);
#ifdef EGGSTORM_INOTIFY
    if (notify_ < 0) return;
    // The folder, not the file: editors often save by writing a new file and renaming it.
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    // Files in one folder share its watch: the second one only clears its own polled flag.
    for (const auto& [wd, f] : folders_) {
        if (f != folder) continue;
        polled_.back() = false;
        return;
    }
    const int wd = inotify_add_watch(
        notify_, folder.c_str(),
        IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM);
    // A folder that cannot be watched (not there yet): its file is looked at every time.
    if (wd < 0) return;
    folders_[wd] = folder;
    polled_.back() = false;
#endif
}

bool FileWatcher::ReadEvents(std::vector<bool>& touched) {
#ifdef EGGSTORM_INOTIFY
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t n = read(notify_, buffer, sizeof buffer);
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;  // the queue is empty
        if (n == 0) return true;
        for (ssize_t at = 0; at < n;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            // Events were lost, so the names read so far are not enough.
            if (event.mask & IN_Q_OVERFLOW) return false;
            const auto folder = folders_.find(event.wd);
            // An event about the folder itself carries no name.
            if (folder != folders_.end() && event.len > 0) {
                const std::filesystem::path file = folder->second / (buffer + at + sizeof(inotify_event));
                for (size_t i = 0; i < files_.size(); ++i)
                    if (files_[i].file == file) touched[i] = true;
            }
            // len includes the padding after the name, so a 16-byte header with a name padded to
            // 16 bytes moves on by 32, to the next header.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
#else
    (void)touched;
    return false;
#endif
}

std::vector<std::filesystem::path> FileWatcher::Changed() {
    std::vector<bool> touched = polled_;
    if (notify_ >= 0 && !ReadEvents(touched)) touched.assign(files_.size(), true);
    std::vector<std::filesystem::path> out;
    for (size_t i = 0; i < files_.size(); ++i) {
        if (!touched[i]) continue;
        // Touched only means worth a look. A save that queues several events is still reported
        // once, and a file with the same time and size not at all.
        Seen now = Look(files_[i].file);
        if (now == files_[i]) continue;
        // Stored as the new baseline, or the same change would be reported at every call.
        files_[i] = std::move(now);
        out.push_back(files_[i].file);
    }
    return out;
}

}  // namespace engine
