/*
 * Reads a regular file into a string under a size bound, and words file kinds for messages.
 * ReadWholeFile opens first and then checks type and size on the open descriptor, so checks and
 * reading concern the same file even if the path is replaced meanwhile. Each refusal goes through
 * one helper that sets the reason and, if asked for, its kind.
 */
#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fmt/format.h>

namespace engine {
namespace {

// Sole owner of a descriptor, closing it on every way out of a function. Copying is deleted
// because two owners would close the same number twice.
class FileDescriptor final {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

const char* FileTypeName(unsigned mode) {
    switch (mode & S_IFMT) {
        case S_IFREG:
            return "a regular file";
        case S_IFDIR:
            return "a folder";
        case S_IFIFO:
            return "a FIFO";
        case S_IFCHR:
            return "a character device";
        case S_IFBLK:
            return "a block device";
        case S_IFSOCK:
            return "a socket";
        case S_IFLNK:
            return "a symbolic link";
        default:
            return "a special file";
    }
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                         std::string& why, FileLinks links, FileReadFailure* failure) {
    const auto fail = [&](FileReadFailure kind, std::string reason) {
        if (failure) *failure = kind;
        why = std::move(reason);
        return std::nullopt;
    };
    if (failure) *failure = FileReadFailure::None;
    // O_NONBLOCK so that opening a FIFO with no writer returns at once; cleared before reading.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    if (links == FileLinks::Refuse) flags |= O_NOFOLLOW;
    const FileDescriptor fd(::open(file.c_str(), flags));
    if (fd.get() < 0) {
        // Saved at once, before a later call can overwrite errno.
        const int error = errno;
        if (error == ENOENT) return fail(FileReadFailure::Missing, std::strerror(error));
        // O_NOFOLLOW makes open fail with ELOOP when the last part of the path is a link. Under
        // Follow the same code means too many links in a row, and falls through to Unreadable.
        if (error == ELOOP && links == FileLinks::Refuse)
            return fail(FileReadFailure::NotRegular, "a symbolic link; not followed");
        return fail(FileReadFailure::Unreadable, std::strerror(error));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fail(FileReadFailure::Unreadable, std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        return fail(FileReadFailure::NotRegular,
                    fmt::format("not a regular file ({})", FileTypeName(st.st_mode)));
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > maxBytes)
        return fail(FileReadFailure::TooLarge,
                    fmt::format("{} bytes, more than the {} allowed", size, maxBytes));
    const int status = ::fcntl(fd.get(), F_GETFL);
    if (status >= 0) ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK);
    // Read at most one byte past the bound: a file that grew since fstat is still refused.
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    // The buffer is one byte larger than the size fstat gave, so for an unchanged file the read
    // after the last byte returns 0 and ends the loop without growing it.
    std::size_t got = 0;
    for (;;) {
        // A full buffer means the file is longer than fstat said. A size of 1000 starts with 1001
        // bytes and grows to 6098, capped at maxBytes + 1, where one extra byte is enough to
        // refuse.
        if (got == text.size()) {
            if (got > maxBytes) break;
            text.resize(std::min<std::uintmax_t>(maxBytes + 1, text.size() * 2 + 4096));
        }
        const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(FileReadFailure::Unreadable, std::strerror(errno));
        }
        if (n == 0) break;
        // A read may return less than asked for; the next one goes on from here.
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes)
        return fail(FileReadFailure::TooLarge, fmt::format("more than the {} bytes allowed", maxBytes));
    text.resize(got);
    return text;
}

}  // namespace engine
