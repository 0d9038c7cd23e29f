#pragma once
// The art set: every SVG file of the sprite folder, rasterised at the pixel
// size the window needs and packed into a few atlas textures. The files are
// read once; a change of window scale by more than a quarter rasterises them
// again (sprite ids stay the same). A sprite is rasterised when it is first
// drawn (Ensure) or a little each frame (RasteriseSome), so that a start only
// waits for what its first screen shows; Build does them all at once.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec3.h"
#include "frontends/sdl/ShelfPacker.h"
#include "frontends/sdl/SoftwareCompositor.h"
#include "frontends/sdl/SpriteCache.h"

namespace engine {

struct AtlasSprite {
    std::string name;  // file name without ".svg"
    std::filesystem::path file;
    // The document's own size in canvas pixels (100 per world unit).
    Vec2 size{};
    // Where the rasterised picture lies: page index and pixel rectangle.
    int page = -1;
    SDL_Rect rect{};
    // Every texel fully opaque (a background): drawn over everything, it needs nothing beneath.
    bool opaque = false;
};

class SvgAtlas final {
  public:
    static constexpr int kPageSize = 2048;
    // Limits that keep a bad art file from taking the memory: the file's bytes, read at all, and
    // the longest side of its picture, rasterised (a larger one is drawn smaller, with a warning).
    static constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;
    static constexpr int kMaxRasterSide = 4096;

    SvgAtlas() = default;
    ~SvgAtlas();
    SvgAtlas(const SvgAtlas&) = delete;
    SvgAtlas& operator=(const SvgAtlas&) = delete;

    // Where rasterised pictures are kept between runs (none by default).
    void SetCache(SpriteCache cache) { cache_ = std::move(cache); }
    // Reads every .svg file of `dir`, sorted by name. Throws std::runtime_error naming the folder
    // or the file that is missing, unreadable or not an SVG document with a size.
    void Load(const std::filesystem::path& dir);
    // Starts new pages at `scale` window pixels per canvas pixel with no sprite on them yet: each
    // is rasterised on its first Ensure or by RasteriseSome.
    void Begin(SDL_Renderer* renderer, float scale);
    // Begin, then rasterises every sprite and uploads the pages. Throws std::runtime_error naming
    // a file that cannot be rasterised.
    void Build(SDL_Renderer* renderer, float scale);
    // True when the scale moved more than a quarter away from the one of the last Begin.
    bool NeedsRebuild(float scale) const;
    float scale() const { return scale_; }

    // The sprite, rasterised and on its page (now, if it was not yet). Throws std::runtime_error
    // naming a file that cannot be rasterised.
    const AtlasSprite& Ensure(int32_t id);
    // These sprites are the first that RasteriseSome takes, then the rest; tallest first within
    // each group, which packs the pages tightly.
    void Prefer(const std::vector<int32_t>& ids);
    // Rasterises sprites not yet on a page, for about `budgetMs` (at least one), and returns
    // how many are left.
    size_t RasteriseSome(double budgetMs);
    // Sprites not yet rasterised at the current scale.
    size_t pending() const { return pending_; }
    // The cache keeps which pictures are on the pages now as the ones a start needs first.
    void KeepStartList() const;
    // The cache keeps the pictures of every sprite at the current scale and, of the others, the
    // newest that fit in `spareBytes` (call once all are rasterised); returns how many files went.
    size_t PruneCache(uintmax_t spareBytes = 0) const;

    // Id of a sprite by name, -1 when there is none.
    int32_t Find(std::string_view name) const;
    size_t size() const { return sprites_.size(); }
    // The sprite as it stands: page -1 while it is not yet rasterised (Ensure does that).
    const AtlasSprite& sprite(int32_t id) const { return sprites_[static_cast<size_t>(id)]; }
    const std::vector<AtlasSprite>& sprites() const { return sprites_; }
    SDL_Texture* texture(int page) const { return textures_[static_cast<size_t>(page)]; }
    // The page's pixels (ARGB8888), kept for drawing on the CPU when the renderer is SDL's software
    // one; empty otherwise.
    PixelView pixels(int page) const;
    size_t pageCount() const { return textures_.size(); }
    // A plain white block, for rectangles drawn in a colour only.
    const AtlasSprite& white() const { return white_; }
    // A soft round dot, white with an alpha falloff, for particles without a sprite.
    const AtlasSprite& dot() const { return dot_; }

    // The document size of an SVG text: width and height attributes of the <svg> element (plain
    // numbers or px), else its viewBox. Nothing when neither gives a positive size.
    static std::optional<Vec2> ParseSize(std::string_view svg);

  private:
    void FreeTextures();
    // The pixel size of sprite i at the current scale.
    void PixelSize(size_t i, int& w, int& h) const;
    // The picture of sprite i in the page format from the cache or its SVG text, and whether it is
    // all opaque; nullptr with `error` set.
    SDL_Surface* Rasterise(size_t i, std::string& error, bool& opaque) const;
    // Packs the picture onto a page (a new one when none has room) and uploads it there.
    void Place(SDL_Surface* picture, AtlasSprite& target);
    [[noreturn]] void Fail(size_t i, const std::string& error) const;
    // The cache's file names of the sprites at the current scale (with `rasterisedOnly`, only
    // those on a page).
    std::vector<std::string> CacheFiles(bool rasterisedOnly) const;

    struct Page {
        int w, h;
        ShelfPacker packer;
    };
    std::vector<AtlasSprite> sprites_;
    std::vector<std::string> data_;  // file contents, by sprite id
    std::vector<Page> pages_;
    std::vector<SDL_Texture*> textures_;
    std::vector<SDL_Surface*> kept_;  // by page, software renderer only
    AtlasSprite white_;
    AtlasSprite dot_;
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    uint32_t pageFormat_ = SDL_PIXELFORMAT_ARGB8888;  // ARGB8888 for the software renderer
    std::vector<uint32_t> framed_;                    // a picture with its clear frame, for upload
    int maxTexture_ = kMaxRasterSide;
    float scale_ = 0;
    uint32_t begun_ = 0;          // SDL ticks at Begin
    std::vector<int32_t> order_;  // RasteriseSome's order
    size_t next_ = 0;             // in order_
    size_t pending_ = 0;
    SpriteCache cache_;
};

}  // namespace engine
