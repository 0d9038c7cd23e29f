#pragma once
// Rasterised sprites kept on disk between runs: one file per picture, named
// by a hash of the SVG text, the pixel size asked for and the pixel format,
// holding the pixels (in the format the pages take, so that a start converts
// nothing) with a checksum and whether they are all opaque. A file that does
// not match in every respect (sizes, format, text hash, checksum) is ignored
// and written again; nothing is trusted blindly.
//
// The hashes catch torn, cut and damaged files; they are not a signature. Whoever can write this
// folder runs as the player and can write the save and the assets as well, and could read a key
// kept beside the cache; a forged file can change a sprite's pixels, never their size.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SpriteCache final {
  public:
    // No folder: every lookup misses and nothing is written.
    explicit SpriteCache(std::filesystem::path dir = {}) : dir_(std::move(dir)) {}

    // The picture of `svg` asked for at w x h pixels in `format`, or nullptr (the caller owns the
    // surface). `opaque` (when given) learns whether every pixel of it is opaque.
    SDL_Surface* Find(std::string_view svg, int w, int h, uint32_t format = SDL_PIXELFORMAT_ARGB8888,
                      bool* opaque = nullptr) const;
    // Keeps `picture` for `svg` asked for at w x h pixels (by default the picture's own size: the
    // rasteriser may round a side the other way); failures are logged and otherwise ignored.
    void Store(std::string_view svg, const SDL_Surface& picture, int w = 0, int h = 0,
               bool opaque = false) const;
    // The name of the file that keeps the picture of `svg` asked for at w x h pixels in `format`.
    std::string FileName(std::string_view svg, int w, int h, uint32_t format) const;
    // Keeps the names of the files a start needs first in kStartList (rewritten only when they
    // change), so that a browser can read those before the rest.
    void KeepStartList(std::vector<std::string> names) const;
    static constexpr const char* kStartList = "start.list";
    // Deletes files left half written, and of the kept pictures not named in `keep` the oldest
    // until those left take at most `spareBytes` (0: none stay); returns how many went.
    size_t Prune(std::vector<std::string> keep, uintmax_t spareBytes = 0) const;

    static uint64_t Hash(const void* data, size_t bytes);

  private:
    std::filesystem::path FileFor(uint64_t svgHash, int w, int h, uint32_t format) const;
    // Writes `bytes` to `file` aside, then moves it in place; false (logged) on failure.
    bool WriteWhole(const std::filesystem::path& file, const void* head, size_t headBytes, const void* body,
                    size_t bodyBytes) const;
    std::filesystem::path dir_;
};

}  // namespace engine
