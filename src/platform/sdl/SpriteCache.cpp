/*
 * Keeps finished pixel pictures in a folder and reads them back, so that an SVG need not be
 * rasterised again at the same size. Store packs the rows tightly, puts a header with two hashes
 * in front and writes the file; Find builds the same name from the same text and size, then checks
 * header, length and pixel hash before it hands out a surface. Both sides share Header, Hash and
 * FileFor, so a change to one of these also decides which existing files still match.
 */
#include "platform/sdl/SpriteCache.h"

#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/PersistentStorage.h"

namespace engine {
namespace {

constexpr char kMagic[8] = {'E', 'G', 'G', 'S', 'P', 'R', '1', '\n'};

// Written and read as raw bytes, so the order and sizes of the fields are the file format: 8 + 4 x
// 4 + 2 x 8 = 40 bytes. A new layout needs a new kMagic, or old files are judged by the wrong
// fields.
struct Header {
    char magic[8];
    uint32_t w, h, format, reserved;
    uint64_t svgHash, pixelHash;
};

}  // namespace

uint64_t SpriteCache::Hash(const void* data, size_t bytes) {
    // FNV-1a over 8-byte words, then the tail.
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = 14695981039346656037ull;
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * 1099511628211ull;
    }
    for (; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    // One zero byte and eight zero bytes each take a single step with the value 0 and reach the
    // same h; mixing in the length tells them apart.
    return h ^ bytes;
}

std::filesystem::path SpriteCache::FileFor(uint64_t svgHash, int w, int h) const {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.px", static_cast<unsigned long long>(svgHash), w, h);
    return dir_ / name;
}

SDL_Surface* SpriteCache::Find(std::string_view svg, int w, int h) const {
    if (dir_.empty()) return nullptr;
    const uint64_t svgHash = Hash(svg.data(), svg.size());
    std::ifstream in(FileFor(svgHash, w, h), std::ios::binary);
    if (!in) return nullptr;
    Header head{};
    if (!in.read(reinterpret_cast<char*>(&head), sizeof head) || std::memcmp(head.magic, kMagic, 8) != 0 ||
        head.w != static_cast<uint32_t>(w) || head.h != static_cast<uint32_t>(h) || head.svgHash != svgHash)
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, head.format);
    if (!s) return nullptr;
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<char> pixels(row * static_cast<size_t>(h));
    // The peek has to hit the end of the file, so surplus bytes after the pixels make it a miss as
    // well.
    const bool read =
        static_cast<bool>(in.read(pixels.data(), static_cast<std::streamsize>(pixels.size()))) &&
        in.peek() == std::char_traits<char>::eof();
    if (!read || Hash(pixels.data(), pixels.size()) != head.pixelHash) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    // The file has no gaps between rows, but the surface's pitch may exceed w * 4, so rows are
    // copied one by one.
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<char*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                    pixels.data() + row * static_cast<size_t>(y), row);
    return s;
}

void SpriteCache::Store(std::string_view svg, const SDL_Surface& picture) const {
    // Find reads four bytes for each pixel, so a picture of another depth is not stored.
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
    head.w = static_cast<uint32_t>(picture.w);
    head.h = static_cast<uint32_t>(picture.h);
    head.format = picture.format->format;
    head.svgHash = Hash(svg.data(), svg.size());
    head.pixelHash = Hash(pixels.data(), pixels.size());
    const std::filesystem::path file = FileFor(head.svgHash, picture.w, picture.h);
    // Written aside, then moved in place: a reader never sees half a file.
    std::filesystem::path temp = file;
    // The thread id keeps two threads that store the same picture at once from writing into one
    // temporary file.
    temp += "." + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&head), sizeof head);
        out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
        if (!out) {
            LogWarn("sprite cache: cannot write {}", temp.string());
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        LogWarn("sprite cache: cannot keep {}: {}", file.string(), ec.message());
        // The message above is logged first because this call overwrites ec.
        std::filesystem::remove(temp, ec);
        return;
    }
    SyncPersistentStorage();  // the browser keeps it for the next start
}

}  // namespace engine
