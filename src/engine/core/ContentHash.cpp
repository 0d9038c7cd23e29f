/*
 * Folds names, bytes and byte counts into one running 64-bit value and prints it as hex. Both
 * public functions feed the same sequence for a file (name with its end, content, length), so text
 * in memory and the same file on disk give equal results. For a folder the files are gathered,
 * filtered and sorted before the first one is mixed, because the running value depends on order.
 */
#include "engine/core/ContentHash.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <vector>

namespace engine {

namespace {

constexpr uint64_t kBasis = 1469598103934665603ull;
constexpr uint64_t kPrime = 1099511628211ull;

void Mix(uint64_t& h, const char* data, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        // Without the cast a byte of 0x80 or more could be sign-extended and flip the upper 56
        // bits as well.
        h ^= static_cast<unsigned char>(data[i]);
        h *= kPrime;
    }
}

void MixFile(uint64_t& h, const std::filesystem::path& file, const std::string& name) {
    Mix(h, name.data(), name.size() + 1);  // with its end, so names and bytes cannot run together
    std::ifstream in(file, std::ios::binary);
    char buf[16384];
    uint64_t size = 0;
    while (in) {
        // The last read usually comes up short and sets the fail state; gcount still tells how
        // many bytes arrived, so they are mixed before the loop ends.
        in.read(buf, sizeof buf);
        const auto n = static_cast<size_t>(in.gcount());
        Mix(h, buf, n);
        size += n;
    }
    Mix(h, reinterpret_cast<const char*>(&size), sizeof size);
}

std::string Hex(uint64_t h) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

}  // namespace

std::string HashFileText(std::string_view name, std::string_view bytes) {
    uint64_t h = kBasis;
    Mix(h, name.data(), name.size());
    Mix(h, "", 1);
    Mix(h, bytes.data(), bytes.size());
    const uint64_t size = bytes.size();
    Mix(h, reinterpret_cast<const char*>(&size), sizeof size);
    return Hex(h);
}

std::string HashContent(const std::filesystem::path& folderOrFile, std::span<const std::string_view> skip) {
    std::error_code ec;
    uint64_t h = kBasis;
    if (std::filesystem::is_regular_file(folderOrFile, ec)) {
        MixFile(h, folderOrFile, folderOrFile.filename().generic_string());
    } else if (std::filesystem::is_directory(folderOrFile, ec)) {
        std::vector<std::filesystem::path> files;
        for (auto it = std::filesystem::recursive_directory_iterator(folderOrFile, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec)) files.push_back(it->path());
        std::vector<std::pair<std::string, std::filesystem::path>> named;
        for (const auto& f : files) {
            // Relative and with forward slashes, so moving the folder keeps the result:
            // "assets/sub/a.json" under "assets" counts as "sub/a.json".
            std::string name = f.lexically_relative(folderOrFile).generic_string();
            if (std::find(skip.begin(), skip.end(), name) == skip.end())
                named.emplace_back(std::move(name), f);
        }
        if (named.empty()) return "none";
        // Directory iteration has no specified order.
        std::sort(named.begin(), named.end());
        for (const auto& [name, path] : named) MixFile(h, path, name);
    } else {
        return "none";
    }
    return Hex(h);
}

}  // namespace engine
