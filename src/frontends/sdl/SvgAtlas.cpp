/*
 * Turns a folder of SVG files into texture pages that a renderer draws sprites from. Load reads
 * the texts and their sizes; Begin then sets scale, limits and page format and empties the pages.
 * After that, Build rasterises everything at once on several threads, or Ensure makes one sprite
 * on demand while RasteriseSome works through the rest in the order Prefer has set. Both ways go
 * through Rasterise, which asks the disk cache first, and Place, which packs and uploads. A
 * sprite's id indexes sprites_ and data_ alike, and a page number indexes pages_, textures_ and
 * kept_ alike.
 */
#include "frontends/sdl/SvgAtlas.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/core/FileRead.h"
#include "engine/core/FromChars.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Place uploads a clear frame one pixel wide around each picture, so this must not fall below 1.
constexpr int kPadding = 2;
// The format every renderer takes, and the one SDL's software blitters and the compositor have
// their fast paths for.
constexpr Uint32 kPageFormat = SDL_PIXELFORMAT_ARGB8888;
// What the rasteriser makes (RGBA bytes), which a GPU renderer that lists it uploads as it is.
constexpr Uint32 kRasterFormat = SDL_PIXELFORMAT_ABGR8888;
// Begin takes one pixel off each side of the white block, so this must stay above 2; 4 leaves 2x2
// to sample.
constexpr int kWhiteSize = 4;
constexpr int kDotSize = 32;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Value of attribute `name` in the tag text, or nothing.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    // The name counts when whitespace stands before it and an equals sign after it, so a search
    // for width passes over stroke-width and goes on to the next match. A quoted value that is
    // never closed gives nothing.
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        const bool startsWord = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        size_t p = at + name.size();
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (startsWord && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
                const char quote = tag[p];
                const size_t end = tag.find(quote, p + 1);
                if (end == std::string_view::npos) return std::nullopt;
                return tag.substr(p + 1, end - p - 1);
            }
        }
        at += name.size();
    }
    return std::nullopt;
}

// Leading number of `s`, advancing it; nothing when `s` does not start with one.
std::optional<float> Number(std::string_view& s) {
    // Skipping commas as well as spaces lets repeated calls walk through a list such as 0,0 64 32.
    // Separators are gone from s even when no number follows them.
    while (!s.empty() && (std::isspace(static_cast<unsigned char>(s.front())) || s.front() == ','))
        s.remove_prefix(1);
    float v = 0;
    auto [end, ec] = engine::FromChars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{}) return std::nullopt;
    s.remove_prefix(static_cast<size_t>(end - s.data()));
    return v;
}

// A length in pixels: a plain number or one ending in "px".
std::optional<float> Length(std::string_view s) {
    auto v = Number(s);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // Number has cut the digits off, so 64px leaves px and passes, while 50% leaves a percent sign
    // and is refused; ParseSize then falls back on the viewBox. Zero and negative lengths are
    // refused as well.
    if (!v || !(s.empty() || s == "px") || *v <= 0) return std::nullopt;
    return v;
}

// Every pixel opaque; `s` is in a page format, whose alpha is the top byte.
bool IsOpaque(const SDL_Surface* s) {
    // Stops at the first pixel that is not fully opaque. Rows are stepped by pitch in bytes, since
    // a surface may pad them.
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xff) return false;
    }
    return true;
}

}  // namespace

std::optional<Vec2> SvgAtlas::ParseSize(std::string_view svg) {
    // Looks for the svg element itself: a longer tag name that merely begins with the same letters
    // is passed over, because whitespace or the closing bracket must follow.
    size_t start = svg.find("<svg");
    while (start != std::string_view::npos && start + 4 < svg.size() &&
           !std::isspace(static_cast<unsigned char>(svg[start + 4])) && svg[start + 4] != '>')
        start = svg.find("<svg", start + 4);
    if (start == std::string_view::npos) return std::nullopt;
    const size_t end = svg.find('>', start);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view tag = svg.substr(start + 4, end - start - 4);

    std::optional<float> w, h;
    if (auto a = Attribute(tag, "width")) w = Length(*a);
    if (auto a = Attribute(tag, "height")) h = Length(*a);
    if (w && h) return Vec2{*w, *h};
    if (auto box = Attribute(tag, "viewBox")) {
        std::string_view s = *box;
        // The four declarators are evaluated from left to right, so each Number call takes up
        // where the one before stopped.
        auto x = Number(s), y = Number(s), bw = Number(s), bh = Number(s);
        if (x && y && bw && bh && *bw > 0 && *bh > 0) {
            // One given side keeps the box's proportions.
            if (w) return Vec2{*w, *w * *bh / *bw};
            // With a viewBox of 0 0 32 16, a height of 32 alone gives 32 * 32 / 16 = 64 for the
            // width.
            if (h) return Vec2{*h * *bw / *bh, *h};
            return Vec2{*bw, *bh};
        }
    }
    return std::nullopt;
}

// The renderer must still exist at this point: SDL frees a renderer's textures along with it, and
// the handles in textures_ would then be stale.
SvgAtlas::~SvgAtlas() {
    FreeTextures();
}

// Entries of kept_ are null unless the renderer is a software one; SDL_FreeSurface accepts null.
// pages_ is left alone, so the caller has to clear it before placing anything again.
void SvgAtlas::FreeTextures() {
    for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
    textures_.clear();
    for (SDL_Surface* s : kept_) SDL_FreeSurface(s);
    kept_.clear();
}

// A negative page becomes a huge size_t and fails the range test, so sprites not yet placed get an
// empty view. The stride is in pixels, not bytes, and the view points into the kept surface, so it
// ends with the next Begin.
PixelView SvgAtlas::pixels(int page) const {
    if (static_cast<size_t>(page) >= kept_.size() || !kept_[static_cast<size_t>(page)]) return {};
    const SDL_Surface* s = kept_[static_cast<size_t>(page)];
    return {static_cast<const uint32_t*>(s->pixels), s->pitch / 4};
}

void SvgAtlas::Load(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        throw std::runtime_error("sprite folder " + dir.string() + " not found");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    if (ec) throw std::runtime_error("sprite folder " + dir.string() + ": " + ec.message());
    // Directory order is unspecified; sorting gives the same files the same ids on every run.
    std::sort(files.begin(), files.end());

    // Both lists are cleared and filled in step, as one index serves both. Begin has to run after
    // a Load, because it resets the pages and the count of sprites still to make.
    sprites_.clear();
    data_.clear();
    for (const auto& file : files) {
        std::string why;
        std::optional<std::string> text = ReadWholeFile(file, kMaxFileBytes, why);
        if (!text) throw std::runtime_error("sprite " + file.string() + ": " + why);
        std::string bytes = std::move(*text);
        auto size = ParseSize(bytes);
        if (!size)
            throw std::runtime_error("sprite " + file.string() +
                                     ": not an SVG document with a width and height");
        AtlasSprite s;
        s.name = file.stem().string();
        s.file = file;
        s.size = *size;
        sprites_.push_back(std::move(s));
        data_.push_back(std::move(bytes));
    }
}

int32_t SvgAtlas::Find(std::string_view name) const {
    auto it = std::lower_bound(sprites_.begin(), sprites_.end(), name,
                               [](const AtlasSprite& s, std::string_view n) { return s.name < n; });
    if (it == sprites_.end() || it->name != name) return -1;
    return static_cast<int32_t>(it - sprites_.begin());
}

// True before the first Begin. Pages made at scale 2 serve from 1.6 to 2.5, stretched or shrunk
// when drawn; at 3 the ratio is 1.5 and new ones are due.
bool SvgAtlas::NeedsRebuild(float scale) const {
    if (scale_ <= 0 || !renderer_) return true;
    const float ratio = scale / scale_;
    return ratio > 1.25f || ratio < 0.8f;
}

// Rasterise and CacheFiles both take their sizes from here, so the cache names they use agree;
// otherwise PruneCache would not recognise the files in use. With a limit of 4096, an 8192x1000
// picture at scale 1 gets a fit of 0.5 and becomes 4096x500. Sides round up and are at least 1,
// since the cache refuses a size of 0.
void SvgAtlas::PixelSize(size_t i, int& w, int& h) const {
    const AtlasSprite& s = sprites_[i];
    float fit = 1.f;  // a picture larger than a texture can hold is made smaller
    const float longest = std::max(s.size.x, s.size.y) * scale_;
    if (longest > static_cast<float>(maxTexture_)) fit = static_cast<float>(maxTexture_) / longest;
    w = std::max(1, static_cast<int>(std::ceil(s.size.x * scale_ * fit)));
    h = std::max(1, static_cast<int>(std::ceil(s.size.y * scale_ * fit)));
}

// Changes no member of the atlas and reports through its arguments, which lets Build call it from
// several threads at once. The caller owns the surface; nullptr comes with the reason in error.
SDL_Surface* SvgAtlas::Rasterise(size_t i, std::string& error, bool& opaque) const {
    int w = 0, h = 0;
    PixelSize(i, w, h);
    SDL_Surface* surface = cache_.Find(data_[i], w, h, pageFormat_, &opaque);
    if (!surface) {
        // The stream reads data_[i] in place without copying it, so the text has to stay put until
        // the stream is closed.
        SDL_RWops* rw = SDL_RWFromConstMem(data_[i].data(), static_cast<int>(data_[i].size()));
        surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (surface && surface->format->format != pageFormat_) {
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, pageFormat_, 0);
            SDL_FreeSurface(surface);
            surface = converted;
        }
        if (!surface) {
            // SDL keeps its last error per thread, so the text is fetched here, on the thread
            // where the failure happened.
            error = IMG_GetError();
            return nullptr;
        }
        // Tested after the conversion, because IsOpaque expects the alpha of a page format. On a
        // cache hit the answer came from the file's header instead.
        opaque = IsOpaque(surface);
        cache_.Store(data_[i], *surface, w, h, opaque);
    }
    // Without this, the blit in Place would mix the picture into the cleared page instead of
    // copying its colour and alpha as they are.
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    return surface;
}

void SvgAtlas::Fail(size_t i, const std::string& error) const {
    throw std::runtime_error("sprite " + sprites_[i].file.string() + ": cannot be rasterised: " + error);
}

void SvgAtlas::Begin(SDL_Renderer* renderer, float scale) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    // A renderer that names no limit reports 0, and 16384 stands in for it.
    maxTexture_ = std::min(info.max_texture_width > 0 ? info.max_texture_width : 16384,
                           info.max_texture_height > 0 ? info.max_texture_height : 16384);
    maxTexture_ = std::min(maxTexture_, kMaxRasterSide);
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The rasteriser's own format where the renderer takes it: nothing to convert, a faster upload.
    pageFormat_ = kPageFormat;
    if (!software_)
        for (Uint32 k = 0; k < info.num_texture_formats; ++k)
            if (info.texture_formats[k] == kRasterFormat) pageFormat_ = kRasterFormat;
    // Textures, kept surfaces and pages are emptied together, so that page numbers start again
    // from 0 in all three.
    FreeTextures();
    pages_.clear();
    renderer_ = renderer;
    scale_ = scale;
    begun_ = SDL_GetTicks();
    for (AtlasSprite& s : sprites_) {
        // A page of -1 marks a sprite as not yet made; Ensure, RasteriseSome and CacheFiles all go
        // by it.
        s.page = -1;
        s.rect = {};
        s.opaque = false;
    }
    pending_ = sprites_.size();
    // An order set by Prefer survives a rebuild; plain id order replaces it when the number of
    // sprites has changed.
    if (order_.size() != sprites_.size()) {
        order_.resize(sprites_.size());
        for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int32_t>(i);
    }
    next_ = 0;

    SurfacePtr block(SDL_CreateRGBSurfaceWithFormat(0, kWhiteSize, kWhiteSize, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(block.get(), nullptr, 0xffffffffu);
    SDL_SetSurfaceBlendMode(block.get(), SDL_BLENDMODE_NONE);
    // Place needs maxTexture_, pageFormat_, software_ and renderer_, so the built-in pictures come
    // after all of these are set. They are not counted in pending_.
    Place(block.get(), white_);
    // Sample the inside only, so that filtering never reaches the padding.
    white_.rect = {white_.rect.x + 1, white_.rect.y + 1, kWhiteSize - 2, kWhiteSize - 2};
    white_.size = {kWhiteSize - 2, kWhiteSize - 2};

    SurfacePtr dot(SDL_CreateRGBSurfaceWithFormat(0, kDotSize, kDotSize, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_LockSurface(dot.get());
    for (int y = 0; y < kDotSize; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dot->pixels) + y * dot->pitch);
        for (int x = 0; x < kDotSize; ++x) {
            // Pixel centres are mapped to the range -1 to 1: x = 0 gives -0.96875 and x = 31 gives
            // 0.96875, so the dot is symmetric.
            const float dx = (x + 0.5f) / kDotSize * 2 - 1, dy = (y + 0.5f) / kDotSize * 2 - 1;
            // The cap matters in the corners, where the distance reaches about 1.37 and the curve
            // below would climb back to roughly half opacity.
            const float d = std::min(1.f, std::sqrt(dx * dx + dy * dy));
            // At distance 0 this is 1, at 0.5 it is 1 - 0.25 * 2 = 0.5, stored as alpha 128, and
            // at 1 it is 0.
            const float a = 1 - d * d * (3 - 2 * d);  // smooth fall to 0 at the rim
            row[x] = SDL_MapRGBA(dot->format, 255, 255, 255, static_cast<Uint8>(std::lround(a * 255)));
        }
    }
    SDL_UnlockSurface(dot.get());
    SDL_SetSurfaceBlendMode(dot.get(), SDL_BLENDMODE_NONE);
    Place(dot.get(), dot_);
    dot_.size = {kDotSize, kDotSize};
}

// Tries the shared pages in turn, opens a new page when none has room, then uploads the picture
// and records where it went. It changes the page lists and calls the renderer without any locking,
// so calls must not overlap.
void SvgAtlas::Place(SDL_Surface* picture, AtlasSprite& target) {
    const int pageSize = std::min(kPageSize, maxTexture_);
    std::optional<PackedRect> r;
    size_t index = 0;
    // Padding counts on both sides: with pages of 1024, a picture 1020 wide still fits a shared
    // page and one of 1021 gets its own.
    const bool own = picture->w + 2 * kPadding > pageSize || picture->h + 2 * kPadding > pageSize;
    for (size_t i = 0; i < pages_.size() && !own && !r; ++i) {
        if (pages_[i].w != pageSize) continue;
        r = pages_[i].packer.Insert(picture->w, picture->h);
        index = i;
    }
    if (!r) {
        // A new page: a whole one, or one of its own for a picture larger than that.
        const int w = own ? picture->w + 2 * kPadding : pageSize;
        const int h = own ? picture->h + 2 * kPadding : pageSize;
        SDL_Texture* t = SDL_CreateTexture(renderer_, pageFormat_, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t)
            throw std::runtime_error(std::string("sprite atlas: cannot make a texture: ") + SDL_GetError());
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        // Added before the kept surface is made, so that FreeTextures still releases the texture
        // if that allocation throws.
        textures_.push_back(t);
        SDL_Surface* kept = nullptr;
        if (software_) {
            kept = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, pageFormat_);  // cleared
            if (!kept)
                throw std::runtime_error(std::string("sprite atlas: out of memory: ") + SDL_GetError());
        }
        // Added even when null, to keep kept_ in step with textures_ and pages_.
        kept_.push_back(kept);
        pages_.push_back({w, h, ShelfPacker(w, h, kPadding)});
        index = pages_.size() - 1;
        r = pages_.back().packer.Insert(picture->w, picture->h);
    }
    SDL_Rect dst{r->x, r->y, r->w, r->h};
    // Uploaded with a clear pixel around it: the padding is what filtering reaches.
    const int fw = picture->w + 2;
    // A 10x6 picture gets a zeroed 12x8 buffer, and its first pixel lands at index 13, one row
    // down and one column in. The zeros must be uploaded too, because a new static texture has
    // undefined content.
    framed_.assign(static_cast<size_t>(fw) * static_cast<size_t>(picture->h + 2), 0u);
    if (picture->format->format == pageFormat_) {
        for (int y = 0; y < picture->h; ++y)
            std::memcpy(&framed_[static_cast<size_t>(y + 1) * static_cast<size_t>(fw) + 1],
                        static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch,
                        static_cast<size_t>(picture->w) * 4);
    } else {
        SDL_ConvertPixels(picture->w, picture->h, picture->format->format, picture->pixels, picture->pitch,
                          pageFormat_, &framed_[static_cast<size_t>(fw) + 1], fw * 4);
    }
    // The frame lies in the padding: a picture placed at 2,2 is uploaded from 1,1. The sprite's
    // own rectangle leaves the frame out.
    const SDL_Rect around{dst.x - 1, dst.y - 1, dst.w + 2, dst.h + 2};
    SDL_UpdateTexture(textures_[index], &around, framed_.data(), fw * 4);
    if (kept_[index]) SDL_BlitSurface(picture, nullptr, kept_[index], &dst);
    target.page = static_cast<int>(index);
    target.rect = dst;
}

// The first call for a sprite makes and places it, later ones return at once. The id must be a
// valid index, as it is not checked. The reference holds until Load refills the list.
const AtlasSprite& SvgAtlas::Ensure(int32_t id) {
    AtlasSprite& s = sprites_[static_cast<size_t>(id)];
    if (s.page >= 0) return s;
    if (!renderer_)
        throw std::runtime_error("sprite atlas: a sprite was asked for before the pages were begun");
    std::string error;
    bool opaque = false;
    SurfacePtr picture(Rasterise(static_cast<size_t>(id), error, opaque));
    if (!picture) Fail(static_cast<size_t>(id), error);
    if (std::max(s.size.x, s.size.y) * scale_ > static_cast<float>(maxTexture_))
        LogWarn("sprite {}: {}x{} is more than {} pixels on its longest side; drawn at {}x{}",
                s.file.string(), s.size.x, s.size.y, maxTexture_, picture->w, picture->h);
    s.opaque = opaque;
    Place(picture.get(), s);
    // Counts each sprite once, since a placed one returns at the top. If rasterising or placing
    // throws, the page stays -1 and the count is unchanged, so a later call tries again.
    if (--pending_ == 0)
        LogInfo("sprites: {} rasterised at scale {:.2f} onto {} page(s), the last {} ms after the first",
                sprites_.size(), scale_, textures_.size(), SDL_GetTicks() - begun_);
    return s;
}

// Ids out of range and repeats are dropped, and the sprites not named follow. With five sprites
// and the ids 3, 9, 3, 1 the groups are 3, 1 and 0, 2, 4, each then sorted by height; equal
// heights keep their order.
void SvgAtlas::Prefer(const std::vector<int32_t>& ids) {
    std::vector<char> taken(sprites_.size(), 0);
    order_.clear();
    for (int32_t id : ids)
        if (id >= 0 && static_cast<size_t>(id) < sprites_.size() && !taken[static_cast<size_t>(id)]) {
            taken[static_cast<size_t>(id)] = 1;
            order_.push_back(id);
        }
    const auto preferred = static_cast<std::ptrdiff_t>(order_.size());
    for (size_t i = 0; i < sprites_.size(); ++i)
        if (!taken[i]) order_.push_back(static_cast<int32_t>(i));
    // Tallest first within each group, which keeps the shelves of the pages full.
    auto taller = [&](int32_t a, int32_t b) {
        return sprites_[static_cast<size_t>(a)].size.y > sprites_[static_cast<size_t>(b)].size.y;
    };
    std::stable_sort(order_.begin(), order_.begin() + preferred, taller);
    std::stable_sort(order_.begin() + preferred, order_.end(), taller);
    // Starting over costs little: RasteriseSome skips the sprites that already have a page.
    next_ = 0;
}

// Returns how many sprites are still to be made. The clock is read after each picture, so a call
// that finds one to make finishes it even with a budget of 0, and may overrun by the length of the
// last one.
size_t SvgAtlas::RasteriseSome(double budgetMs) {
    if (!renderer_ || pending_ == 0) return pending_;
    const Uint64 start = SDL_GetPerformanceCounter();
    // Counter ticks per millisecond: at 10,000,000 ticks a second this is 10,000, and a budget of
    // 4 ms is 40,000 ticks.
    const double perMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    while (next_ < order_.size() && pending_ > 0) {
        const int32_t id = order_[next_++];
        if (sprites_[static_cast<size_t>(id)].page >= 0) continue;
        Ensure(id);
        if (static_cast<double>(SDL_GetPerformanceCounter() - start) >= budgetMs * perMs) break;
    }
    return pending_;
}

// The names depend on the scale and page format that Begin set, so it must have run first.
std::vector<std::string> SvgAtlas::CacheFiles(bool rasterisedOnly) const {
    std::vector<std::string> names;
    for (size_t i = 0; i < sprites_.size(); ++i) {
        if (rasterisedOnly && sprites_[i].page < 0) continue;
        int w = 0, h = 0;
        PixelSize(i, w, h);
        names.push_back(cache_.FileName(data_[i], w, h, pageFormat_));
    }
    return names;
}

// Lists the sprites placed up to this moment, so the time of the call decides what the list holds.
void SvgAtlas::KeepStartList() const {
    cache_.KeepStartList(CacheFiles(true));
}

// Names every sprite at the current scale, made or not, so none of their files is pruned; pictures
// of other scales or changed texts compete for spareBytes.
size_t SvgAtlas::PruneCache(uintmax_t spareBytes) const {
    return cache_.Prune(CacheFiles(false), spareBytes);
}

void SvgAtlas::Build(SDL_Renderer* renderer, float scale) {
    const uint32_t started = SDL_GetTicks();
    Begin(renderer, scale);
    // Rasterise everything first (on a few threads: each picture is independent and this is
    // most of the time), then pack the tallest first.
    std::vector<SurfacePtr> pictures(sprites_.size());
    std::vector<std::string> errors(sprites_.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic counter hands each index to one thread, and a thread writes only to the slots
        // of its index, so the vectors need no lock. They are sized beforehand and must not grow
        // while the threads run.
        for (size_t i = next++; i < sprites_.size(); i = next++) {
            bool opaque = false;
            pictures[i].reset(Rasterise(i, errors[i], opaque));
            sprites_[i].opaque = opaque;
        }
    };
    // hardware_concurrency may answer 0, which becomes 1. The calling thread does its share, so a
    // count of 8 starts seven more and a count of 1 starts none.
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    // Failures are raised here, after the join: an exception leaving a worker thread would end the
    // program, so the workers just leave a null picture and a message.
    for (size_t i = 0; i < sprites_.size(); ++i) {
        if (!pictures[i]) Fail(i, errors[i]);
        const AtlasSprite& s = sprites_[i];
        if (std::max(s.size.x, s.size.y) * scale > static_cast<float>(maxTexture_))
            LogWarn("sprite {}: {}x{} is more than {} pixels on its longest side; drawn at {}x{}",
                    s.file.string(), s.size.x, s.size.y, maxTexture_, pictures[i]->w, pictures[i]->h);
    }
    std::vector<size_t> order(sprites_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorted by the heights actually made, through indices, so that pictures and sprites stay
    // matched by id.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return pictures[a]->h > pictures[b]->h; });
    // Packing and uploading stay on the calling thread, one picture after another.
    for (size_t i : order) Place(pictures[i].get(), sprites_[i]);
    // Place does not touch this count; at 0, a later RasteriseSome returns at once.
    pending_ = 0;
    LogInfo("sprites: {} rasterised at scale {:.2f} onto {} page(s) in {} ms", sprites_.size(), scale,
            textures_.size(), SDL_GetTicks() - started);
}

}  // namespace engine
