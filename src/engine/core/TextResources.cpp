/*
 * Reads a text file found by a relative path under one root folder. LoadText refuses malformed
 * path strings first, then resolves links in each candidate, checks that the result still lies
 * under the root and reads the first one that exists. A failure is logged and gives nullopt, and
 * no state is kept between calls.
 */
#include "engine/core/TextResources.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Why path may not be used, or null when it may.
const char* Refusal(std::string_view path) {
    if (path.empty()) return "empty path";
    if (path.find('\0') != std::string_view::npos) return "contains a NUL";
    if (path.find('\\') != std::string_view::npos) return "contains a backslash";
    if (path.find("..") != std::string_view::npos) return "contains \"..\"";
    // On Windows a path such as /x has no drive and does not count as absolute, hence the separate
    // test for the slash.
    if (path.front() == '/' || std::filesystem::path(path).is_absolute()) return "absolute path";
    return nullptr;
}

// p lies inside root (both canonical): every component of root starts p.
bool IsInside(const std::filesystem::path& p, const std::filesystem::path& root) {
    // Compared by component, not as strings: /data/assets2 starts with the text /data/assets but
    // is not inside it.
    auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
    // A trailing empty component of root ("assets/") matches anything.
    return r == root.end() || (std::next(r) == root.end() && r->empty());
}

// Printable form for the log: NULs and other control bytes escaped.
std::string Printable(std::string_view s) {
    std::string out;
    for (char c : s) {
        // The cast keeps UTF-8 bytes from 0x80 up, negative where char is signed, out of the
        // escaping; a newline becomes \x0a.
        if (static_cast<unsigned char>(c) < 0x20) {
            out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

TextResources::TextResources(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::string> TextResources::LoadText(std::string_view path, std::uintmax_t maxBytes) const {
    if (const char* why = Refusal(path)) {
        LogError("text resource \"{}\" refused: {}", Printable(path), why);
        return std::nullopt;
    }
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::weakly_canonical(root_, ec);
    if (ec) {
        LogError("text resource \"{}\": asset folder {} unusable: {}", path, root_.string(), ec.message());
        return std::nullopt;
    }
    const std::filesystem::path relative{std::string(path)};
    for (const std::filesystem::path& candidate :
         {root / std::filesystem::path(std::string(path) + ".txt"), root / relative}) {
        // Works for a missing file too, so a name that does not exist gets past this and is
        // skipped by the exists test below.
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(candidate, ec);
        if (ec) continue;
        if (!IsInside(resolved, root)) {
            LogError("text resource \"{}\" refused: {} is outside the asset folder {}", path,
                     resolved.string(), root.string());
            return std::nullopt;
        }
        if (!std::filesystem::exists(resolved, ec)) continue;
        std::string why;
        // The first candidate that exists decides: if Map3.txt cannot be read, plain Map3 is not
        // tried.
        std::optional<std::string> read = ReadWholeFile(resolved, maxBytes, why);
        if (!read) {
            LogError("text resource \"{}\": {}: {}; not read", path, resolved.string(), why);
            return std::nullopt;
        }
        std::string text = std::move(*read);
        if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
        return text;
    }
    LogWarn("text resource \"{}\" not found under {} (tried {}.txt and {})", path, root.string(), path, path);
    return std::nullopt;
}

}  // namespace engine
