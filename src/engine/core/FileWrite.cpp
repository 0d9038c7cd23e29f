/*
 * Replaces a file by writing the new content beside it and renaming that into place. The public
 * functions differ in mode bits, suffix and number of parts; Replace does the work in a fixed
 * order: check the target, clear a leftover, create, write, close, rename. Once the temporary file
 * is created, a failure in a later step removes it again.
 */
#include "engine/core/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/FileRead.h"

namespace engine {
namespace {

std::string Error(std::string_view what, int error) {
    return fmt::format("{}: {}", what, std::strerror(error));
}

bool WriteAll(int fd, std::span<const char> bytes, std::string& why) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = Error("cannot write", errno);
            return false;
        }
        // A write may take only some of the bytes; the loop goes on with the rest. An empty part
        // never enters it.
        done += static_cast<size_t>(n);
    }
    return true;
}

bool Replace(const std::filesystem::path& file, std::span<const std::span<const char>> parts,
             std::string& why, std::string_view tmpSuffix, mode_t mode) {
    struct stat st {};
    // lstat judges a link itself, not what it points to. When nothing is there yet the call fails,
    // and the first write goes ahead.
    if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        why = fmt::format("is {}, not a regular file; left as it is", FileTypeName(st.st_mode));
        return false;
    }
    std::filesystem::path tmp = file;
    // "save.json" becomes "save.json.tmp" in the same folder, which keeps the rename within one
    // directory.
    tmp += std::string(tmpSuffix);
    // A leftover of a run that stopped mid-write: ours only when a regular file of this user.
    if (::lstat(tmp.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            why = fmt::format("{} is {} not ours to remove; nothing written", tmp.string(),
                              S_ISREG(st.st_mode) ? "a file of another user" : FileTypeName(st.st_mode));
            return false;
        }
        ::unlink(tmp.c_str());
    }
    // O_EXCL makes this fail if something took the name since the check above, rather than open
    // it. The mode applies from creation, so a private file is at no moment wider than 0600.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        why = Error("cannot create " + tmp.string(), errno);
        return false;
    }
    bool ok = true;
    // After a failed part the others are skipped, so why keeps the first error.
    for (const auto& part : parts) ok = ok && WriteAll(fd, part, why);
    // Close runs after a failed write too, or the descriptor would leak. Its own error matters
    // because some file systems report a failed write only here.
    if (::close(fd) != 0 && ok) {
        why = Error("cannot write", errno);
        ok = false;
    }
    if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
        why = Error("cannot put it in place", errno);
        ok = false;
    }
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

}  // namespace

bool ReplaceFile(const std::filesystem::path& file, std::span<const std::span<const char>> parts,
                 std::string& why, std::string_view tmpSuffix) {
    return Replace(file, parts, why, tmpSuffix, 0644);
}

bool ReplacePrivateFile(const std::filesystem::path& file, std::span<const char> bytes, std::string& why) {
    const std::span<const char> parts[] = {bytes};
    return Replace(file, parts, why, ".tmp", 0600);
}

bool ReplaceFile(const std::filesystem::path& file, std::span<const char> bytes, std::string& why,
                 std::string_view tmpSuffix) {
    const std::span<const char> parts[] = {bytes};
    return ReplaceFile(file, parts, why, tmpSuffix);
}

}  // namespace engine
