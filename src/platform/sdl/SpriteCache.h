#pragma once
// Rasterised sprites kept on disk between runs: one file per picture, named
// by a hash of the SVG text and the pixel size, holding the pixels with a
// checksum. A file that does not match in every respect (size, format, text
// hash, checksum) is ignored and written again; nothing is trusted blindly.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace engine {

class SpriteCache final {
  public:
    // No folder: every lookup misses and nothing is written.
    explicit SpriteCache(std::filesystem::path dir = {}) : dir_(std::move(dir)) {}

    // The picture of `svg` at w x h pixels, or nullptr (the caller owns the surface).
    SDL_Surface* Find(std::string_view svg, int w, int h) const;
    // Keeps `picture` for `svg` (its size is the key); failures are logged and otherwise ignored.
    void Store(std::string_view svg, const SDL_Surface& picture) const;

    static uint64_t Hash(const void* data, size_t bytes);

  private:
    std::filesystem::path FileFor(uint64_t svgHash, int w, int h) const;
    std::filesystem::path dir_;
};

}  // namespace engine
