/*
 * Keeps rasterised pictures as files and gives them back as SDL surfaces, so that a picture made
 * once need not be made again. Store packs a surface's rows behind a header and files them under
 * text hash, asked size and pixel format; Find rebuilds the same name, checks header and pixel
 * checksum, and answers nullptr on any mismatch. KeepStartList writes a list of names beside the
 * pictures, and Prune deletes unnamed pictures beyond a byte budget. Writing goes through
 * WriteWhole, whose callers then sync the persistent storage. The methods share dir_ and do not
 * change it.
 */
#include "frontends/sdl/SpriteCache.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "engine/storage/PersistentStorage.h"

namespace engine {
namespace {

// Find compares all eight bytes, so a change to Header or to the pixel layout needs a different
// value here: older files then miss and are made again.
constexpr char kMagic[8] = {'E', 'G', 'G', 'S', 'P', 'R', '2', '\n'};
constexpr uint32_t kOpaque = 1;

// Written and read as raw memory in the machine's own byte order. The 64-bit fields start at
// offset 32, so the 48 bytes hold no padding; keep it so when adding a field.
struct Header {
    char magic[8];
    uint32_t w, h;                // asked for: the key
    uint32_t pictureW, pictureH;  // what the rasteriser made
    uint32_t format, flags;
    uint64_t svgHash, pixelHash;
};

}  // namespace

uint64_t SpriteCache::Hash(const void* data, size_t bytes) {
    // FNV-1a over 8-byte words, then the tail.
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = 14695981039346656037ull;
    size_t i = 0;
    // Each word is copied out because the data need not be aligned. Of 19 bytes, two words are
    // mixed in here and the last three bytes one at a time below.
    for (; i + 8 <= bytes; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * 1099511628211ull;
    }
    for (; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h ^ bytes;
}

// Find, Store and FileName all take their names from here, so they agree, and Prune knows a
// picture by the .px ending. The longest name, with two 11-character numbers, is 52 characters and
// fits the buffer.
std::filesystem::path SpriteCache::FileFor(uint64_t svgHash, int w, int h, uint32_t format) const {
    char name[80];
    std::snprintf(name, sizeof name, "%016llx-%dx%d-%08x.px", static_cast<unsigned long long>(svgHash), w, h,
                  format);
    return dir_ / name;
}

// A miss leaves opaque as the caller set it; it is written just before a hit is returned.
SDL_Surface* SpriteCache::Find(std::string_view svg, int w, int h, uint32_t format, bool* opaque) const {
    if (dir_.empty()) return nullptr;
    const uint64_t svgHash = Hash(svg.data(), svg.size());
    if (w <= 0 || h <= 0) return nullptr;
    // Ours to write: a link, a FIFO or a device there is not followed; nothing past the largest
    // picture of this size is read.
    const uintmax_t most =
        sizeof(Header) + (static_cast<uintmax_t>(w) + 2) * (static_cast<uintmax_t>(h) + 2) * 4;
    // For 64x32 the limit is 48 + 66 * 34 * 4 = 9024 bytes: the header and a picture two pixels
    // larger each way.
    std::string why;
    const std::optional<std::string> file =
        ReadWholeFile(FileFor(svgHash, w, h, format), most, why, FileLinks::Refuse);
    if (!file || file->size() < sizeof(Header)) return nullptr;
    Header head{};
    std::memcpy(&head, file->data(), sizeof head);
    // The picture's sides are bounded before anything is allocated, so a damaged header cannot ask
    // for a surface much larger than the one wanted.
    if (std::memcmp(head.magic, kMagic, 8) != 0 || head.w != static_cast<uint32_t>(w) ||
        head.h != static_cast<uint32_t>(h) || head.format != format || head.svgHash != svgHash ||
        head.pictureW == 0 || head.pictureH == 0 || head.pictureW > static_cast<uint32_t>(w) + 2 ||
        head.pictureH > static_cast<uint32_t>(h) + 2)
        return nullptr;
    const int pw = static_cast<int>(head.pictureW), ph = static_cast<int>(head.pictureH);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, format);
    if (!s) return nullptr;
    // Read straight into the surface when its rows lie back to back.
    const size_t row = static_cast<size_t>(pw) * 4;
    const size_t bytes = row * static_cast<size_t>(ph);
    std::vector<char> staging;
    char* into = static_cast<char*>(s->pixels);
    // The file holds packed rows. Where SDL pads the surface's rows, the pixels go to a buffer
    // first and are spread out after the checksum has matched.
    if (static_cast<size_t>(s->pitch) != row) {
        staging.resize(bytes);
        into = staging.data();
    }
    // The size must match exactly before the copy, which keeps memcpy inside the file's bytes and
    // turns a file with extra bytes at its end into a miss.
    const bool read = file->size() == sizeof head + bytes;
    if (read) std::memcpy(into, file->data() + sizeof head, bytes);
    if (!read || Hash(into, bytes) != head.pixelHash) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    if (!staging.empty())
        for (int y = 0; y < ph; ++y)
            std::memcpy(
                static_cast<char*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                staging.data() + row * static_cast<size_t>(y), row);
    if (opaque) *opaque = (head.flags & kOpaque) != 0;
    return s;
}

void SpriteCache::Store(std::string_view svg, const SDL_Surface& picture, int w, int h, bool opaque) const {
    // Pixels count as 4 bytes each here and in Find, so pictures of another depth are not kept.
    if (dir_.empty() || picture.format->BytesPerPixel != 4) return;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    const size_t row = static_cast<size_t>(picture.w) * 4;
    std::vector<char> pixels(row * static_cast<size_t>(picture.h));
    for (int y = 0; y < picture.h; ++y)
        std::memcpy(pixels.data() + row * static_cast<size_t>(y),
                    static_cast<const char*>(picture.pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(picture.pitch),
                    row);
    Header head{};
    std::memcpy(head.magic, kMagic, 8);
    // The key is the size asked for, not the size made: a 64x31 picture made for 64x32 is filed
    // under 64x32, where Find will look for it.
    head.w = static_cast<uint32_t>(w > 0 ? w : picture.w);
    head.h = static_cast<uint32_t>(h > 0 ? h : picture.h);
    head.pictureW = static_cast<uint32_t>(picture.w);
    head.pictureH = static_cast<uint32_t>(picture.h);
    head.format = picture.format->format;
    head.flags = opaque ? kOpaque : 0;
    head.svgHash = Hash(svg.data(), svg.size());
    head.pixelHash = Hash(pixels.data(), pixels.size());
    if (!WriteWhole(FileFor(head.svgHash, static_cast<int>(head.w), static_cast<int>(head.h), head.format),
                    &head, sizeof head, pixels.data(), pixels.size()))
        return;
    SyncPersistentStorage();  // the browser keeps it for the next start
}

// The thread's hash in the suffix gives threads that store the same picture at once separate side
// files, and the .tmp ending is what Prune sweeps up. A file without a body passes null and length
// 0.
bool SpriteCache::WriteWhole(const std::filesystem::path& file, const void* head, size_t headBytes,
                             const void* body, size_t bodyBytes) const {
    // Written aside, then moved in place: a reader never sees half a file.
    const std::string suffix =
        "." + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) + ".tmp";
    const std::span<const char> parts[] = {{static_cast<const char*>(head), headBytes},
                                           {static_cast<const char*>(body), bodyBytes}};
    std::string why;
    if (!ReplaceFile(file, parts, why, suffix)) {
        LogWarn("sprite cache: cannot keep {}: {}", file.string(), why);
        return false;
    }
    return true;
}

std::string SpriteCache::FileName(std::string_view svg, int w, int h, uint32_t format) const {
    return FileFor(Hash(svg.data(), svg.size()), w, h, format).filename().string();
}

void SpriteCache::KeepStartList(std::vector<std::string> names) const {
    if (dir_.empty()) return;
    // Sorted, so that the same names in another order give the same text and cause no rewrite.
    std::sort(names.begin(), names.end());
    std::string text;
    for (const auto& n : names) text += n + "\n";
    const std::filesystem::path file = dir_ / kStartList;
    std::string why;
    if (const auto old = ReadWholeFile(file, text.size(), why, FileLinks::Refuse); old && *old == text)
        return;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (WriteWhole(file, text.data(), text.size(), nullptr, 0)) SyncPersistentStorage();
}

size_t SpriteCache::Prune(std::vector<std::string> keep, uintmax_t spareBytes) const {
    if (dir_.empty()) return 0;
    std::sort(keep.begin(), keep.end());
    struct Spare {
        std::filesystem::file_time_type written;
        uintmax_t bytes;
        std::filesystem::path path;
    };
    std::error_code ec;
    std::vector<std::filesystem::path> gone;
    std::vector<Spare> spare;
    // A missing folder sets ec and leaves the loop empty. Paths are gathered here and deleted
    // later, so the folder does not change under the iterator; the start list has neither ending
    // and stays.
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".tmp") {
            gone.push_back(entry.path());
        } else if (entry.path().extension() == ".px" && !std::binary_search(keep.begin(), keep.end(), name)) {
            std::error_code statError;
            const auto written = entry.last_write_time(statError);
            const uintmax_t bytes = entry.file_size(statError);
            // A failed file_size returns the largest uintmax_t, which would overflow the total
            // below, so it counts as 0.
            spare.push_back({written, statError ? 0 : bytes, entry.path()});
        }
    }
    // Newest first: other window sizes used lately stay while they fit.
    std::sort(spare.begin(), spare.end(),
              [](const Spare& a, const Spare& b) { return a.written > b.written; });
    uintmax_t total = 0;
    for (const Spare& s : spare) {
        // The total also counts files already given up. With 100 spare bytes and sizes 60, 30, 40
        // and 5, newest first, the totals are 60, 90, 130 and 135: the last two go, though 5 alone
        // would have fitted.
        total += s.bytes;
        if (total > spareBytes) gone.push_back(s.path);
    }
    size_t removed = 0;
    for (const auto& file : gone) removed += std::filesystem::remove(file, ec) ? 1 : 0;
    if (removed > 0) {
        LogInfo("sprite cache: {} picture(s) of other sizes or old art removed", removed);
        SyncPersistentStorage();
    }
    return removed;
}

}  // namespace engine
