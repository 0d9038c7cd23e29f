/*
 * Turns a folder of SVG files into texture pages that sprites are drawn from. Load reads the
 * documents and takes their sizes through ParseSize; Build then rasterises each one at the wanted
 * scale on several threads, using the cache where it can, packs the pictures onto pages together
 * with a white block and a soft dot, and uploads the pages. Load has to come before Build, because
 * sprites_ and data_ are filled there and matched index by index. NeedsRebuild tells from the
 * scale of the last Build whether the pages still serve.
 */
#include "platform/sdl/SvgAtlas.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/FromChars.h"
#include "platform/Log.h"
#include "platform/sdl/ShelfPacker.h"

namespace engine {

namespace {

constexpr int kPadding = 2;
// The format every renderer takes without conversion, and the one SDL's software blitters have
// their fast blending paths for.
constexpr Uint32 kPageFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr int kWhiteSize = 4;
constexpr int kDotSize = 32;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Value of attribute `name` in the tag text, or nothing.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        // The name has to follow white space. In `stroke-width="2" width="64"` the search for
        // width first hits inside stroke-width, is refused because of the '-' before it, and goes
        // on to the second hit.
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
    // Commas are skipped like white space, so "0 0 64 64" and "0,0,64,64" read the same. These
    // separators are gone from `s` even when no number follows.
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
    // After "64px" the rest is "px" and the value counts; after "100%" the rest is "%", so the
    // result is empty and ParseSize turns to the viewBox. Zero and negative lengths are refused
    // too.
    if (!v || !(s.empty() || s == "px") || *v <= 0) return std::nullopt;
    return v;
}

// Reads each pixel as 32 bits, so the surface must have four bytes per pixel. The scan stops at
// the first pixel with an alpha below 255.
bool IsOpaque(SDL_Surface* s) {
    SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            if (a != 255) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

}  // namespace

std::optional<Vec2> SvgAtlas::ParseSize(std::string_view svg) {
    size_t start = svg.find("<svg");
    // Passes over tags whose name merely begins with "svg": the character after "<svg" must be
    // white space or '>'.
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
        // The declarators run from left to right, and each Number takes its value off the front of
        // `s`, so their order is the order in the viewBox. With "0 0 200 100" and only width="50"
        // given, the height becomes 50 * 100 / 200 = 25.
        auto x = Number(s), y = Number(s), bw = Number(s), bh = Number(s);
        if (x && y && bw && bh && *bw > 0 && *bh > 0) {
            // One given side keeps the box's proportions.
            if (w) return Vec2{*w, *w * *bh / *bw};
            if (h) return Vec2{*h * *bw / *bh, *h};
            return Vec2{*bw, *bh};
        }
    }
    return std::nullopt;
}

// SDL_DestroyRenderer frees the textures of its renderer too, so the atlas has to be destroyed
// before the renderer.
SvgAtlas::~SvgAtlas() {
    FreeTextures();
}

// textures_ and kept_ run in parallel, one entry per page. A kept_ entry may be null, which
// SDL_FreeSurface accepts.
void SvgAtlas::FreeTextures() {
    for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
    textures_.clear();
    for (SDL_Surface* s : kept_) SDL_FreeSurface(s);
    kept_.clear();
}

PixelView SvgAtlas::pixels(int page) const {
    // A page of -1 turns into a huge size_t and fails the range check, so a sprite without a page
    // gets an empty view. So does each page whose surface was not kept.
    if (static_cast<size_t>(page) >= kept_.size() || !kept_[static_cast<size_t>(page)]) return {};
    const SDL_Surface* s = kept_[static_cast<size_t>(page)];
    // The pitch is in bytes and the view counts in pixels, hence the division by 4. The view
    // points into the kept surface and ends with the next FreeTextures.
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
    // A directory is listed in no particular order; sorting gives the same files the same indices
    // on each run.
    std::sort(files.begin(), files.end());

    // Cleared only after the folder has been listed, so a missing folder leaves the sprites of an
    // earlier Load in place.
    sprites_.clear();
    data_.clear();
    for (const auto& file : files) {
        // If the size cannot be found out, the file is not refused here; opening and reading it
        // below decide.
        if (const auto bytes = std::filesystem::file_size(file, ec); !ec && bytes > kMaxFileBytes)
            throw std::runtime_error("sprite " + file.string() + ": " + std::to_string(bytes) +
                                     " bytes, more than the " + std::to_string(kMaxFileBytes) +
                                     " a sprite may have");
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        // An empty file passes this test, since copying no characters sets the fail bit of `text`
        // and not of `in`. ParseSize then finds no tag and the file is refused there.
        if (!in || in.bad()) throw std::runtime_error("sprite " + file.string() + ": cannot be read");
        std::string bytes = std::move(text).str();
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
    // lower_bound may stop at the next larger name, so the name itself is compared before the
    // index is given out. The index is a position in sprites_ and holds until the next Load.
    if (it == sprites_.end() || it->name != name) return -1;
    return static_cast<int32_t>(it - sprites_.begin());
}

bool SvgAtlas::NeedsRebuild(float scale) const {
    if (scale_ <= 0 || textures_.empty()) return true;
    const float ratio = scale / scale_;
    // Small changes of scale are left to texture scaling. Pages built at scale 2 serve from 1.6 to
    // 2.5; beyond that they are made anew.
    return ratio > 1.25f || ratio < 0.8f;
}

void SvgAtlas::Build(SDL_Renderer* renderer, float scale) {
    const uint32_t started = SDL_GetTicks();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    // A renderer that reports 0 gives no limit, so 16384 stands in before kMaxRasterSide is
    // applied.
    int maxTexture = std::min(info.max_texture_width > 0 ? info.max_texture_width : 16384,
                              info.max_texture_height > 0 ? info.max_texture_height : 16384);
    maxTexture = std::min(maxTexture, kMaxRasterSide);

    // Rasterise everything first (on a few threads: each picture is independent and this is
    // most of the start-up time), then pack the tallest first.
    std::vector<SurfacePtr> pictures(sprites_.size());
    std::vector<std::string> errors(sprites_.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < sprites_.size(); i = next++) {
            const AtlasSprite& s = sprites_[i];
            float fit = 1.f;  // a picture larger than a texture can hold is made smaller
            const float longest = std::max(s.size.x, s.size.y) * scale;
            // With a maxTexture of 4096, a 4096x2048 sprite at scale 2 would be 8192 long; fit
            // becomes 0.5 and it is drawn at 4096x2048.
            if (longest > static_cast<float>(maxTexture)) fit = static_cast<float>(maxTexture) / longest;
            // Rounded up and at least 1, so a very small sprite still has a pixel. These whole
            // numbers are also the size the cache looks up.
            const int w = std::max(1, static_cast<int>(std::ceil(s.size.x * scale * fit)));
            const int h = std::max(1, static_cast<int>(std::ceil(s.size.y * scale * fit)));
            SDL_Surface* surface = cache_.Find(data_[i], w, h);
            if (!surface) {
                SDL_RWops* rw = SDL_RWFromConstMem(data_[i].data(), static_cast<int>(data_[i].size()));
                surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
                // The loader leaves the stream open, so it is closed here whether or not loading
                // worked. The stream reads straight from data_[i], which must stay unchanged
                // meanwhile.
                if (rw) SDL_RWclose(rw);
                if (!surface) {
                    // SDL keeps its error text per thread, so it has to be fetched by the worker
                    // that failed. The exception is thrown later by the calling thread, as one
                    // that escaped a worker would end the program.
                    errors[i] = IMG_GetError();
                    continue;
                }
                cache_.Store(data_[i], *surface);
            }
            // Without blending, the blit onto the page copies colour and alpha as they are instead
            // of mixing them with the empty page.
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
            pictures[i].reset(surface);
            sprites_[i].opaque = IsOpaque(surface);
        }
    };
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread works as well; with one core, or an unknown
    // number, it does everything itself.
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    for (size_t i = 0; i < sprites_.size(); ++i) {
        if (!pictures[i])
            throw std::runtime_error("sprite " + sprites_[i].file.string() +
                                     ": cannot be rasterised: " + errors[i]);
        const AtlasSprite& s = sprites_[i];
        if (std::max(s.size.x, s.size.y) * scale > static_cast<float>(maxTexture))
            LogWarn("sprite {}: {}x{} is more than {} pixels on its longest side; drawn at {}x{}",
                    s.file.string(), s.size.x, s.size.y, maxTexture, pictures[i]->w, pictures[i]->h);
    }
    std::vector<size_t> order(sprites_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Pictures of similar height share a shelf with little waste. The stable sort keeps equal
    // heights in index order, so the layout repeats from run to run.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return pictures[a]->h > pictures[b]->h; });

    struct Page {
        SurfacePtr surface;
        ShelfPacker packer;
    };
    std::vector<Page> pages;
    // The returned reference holds only until the next call, since `pages` may move its elements
    // when it grows.
    auto newPage = [&](int w, int h) -> Page& {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kPageFormat);
        if (!s) throw std::runtime_error(std::string("sprite atlas: out of memory: ") + SDL_GetError());
        SDL_FillRect(s, nullptr, 0);
        pages.push_back({SurfacePtr(s), ShelfPacker(w, h, kPadding)});
        return pages.back();
    };
    auto place = [&](SDL_Surface* picture, AtlasSprite& target) {
        const int pageSize = std::min(kPageSize, maxTexture);
        std::optional<PackedRect> r;
        size_t pageIndex = 0;
        // The padding counts on both sides: with a pageSize of 1024, a picture 1020 pixels wide
        // can still share a page, while one of 1021 gets its own.
        if (picture->w + 2 * kPadding > pageSize || picture->h + 2 * kPadding > pageSize) {
            // A page of its own.
            newPage(picture->w + 2 * kPadding, picture->h + 2 * kPadding);
            pageIndex = pages.size() - 1;
            r = pages.back().packer.Insert(picture->w, picture->h);
        } else {
            for (size_t i = 0; i < pages.size() && !r; ++i) {
                if (pages[i].surface->w != pageSize) continue;
                r = pages[i].packer.Insert(picture->w, picture->h);
                pageIndex = i;
            }
            if (!r) {
                newPage(pageSize, pageSize);
                pageIndex = pages.size() - 1;
                r = pages.back().packer.Insert(picture->w, picture->h);
            }
        }
        SDL_Rect dst{r->x, r->y, r->w, r->h};
        SDL_BlitSurface(picture, nullptr, pages[pageIndex].surface.get(), &dst);
        // The upload loop below pushes the textures in the order of `pages`, so this index also
        // fits textures_ and kept_.
        target.page = static_cast<int>(pageIndex);
        target.rect = dst;
    };

    for (size_t i : order) place(pictures[i].get(), sprites_[i]);
    {
        SurfacePtr block(
            SDL_CreateRGBSurfaceWithFormat(0, kWhiteSize, kWhiteSize, 32, SDL_PIXELFORMAT_RGBA32));
        // All bits set is opaque white whatever the order of the channels.
        SDL_FillRect(block.get(), nullptr, 0xffffffffu);
        SDL_SetSurfaceBlendMode(block.get(), SDL_BLENDMODE_NONE);
        place(block.get(), white_);
        // Sample the inside only, so that filtering never reaches the padding.
        white_.rect = {white_.rect.x + 1, white_.rect.y + 1, kWhiteSize - 2, kWhiteSize - 2};
        white_.size = {kWhiteSize - 2, kWhiteSize - 2};
    }
    {
        SurfacePtr dot(SDL_CreateRGBSurfaceWithFormat(0, kDotSize, kDotSize, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_LockSurface(dot.get());
        for (int y = 0; y < kDotSize; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dot->pixels) + y * dot->pitch);
            for (int x = 0; x < kDotSize; ++x) {
                // Measured at pixel centres and scaled to -1..1: column 0 gives -0.96875 and
                // column 31 gives 0.96875, so the dot is symmetric.
                const float dx = (x + 0.5f) / kDotSize * 2 - 1, dy = (y + 0.5f) / kDotSize * 2 - 1;
                const float d = std::min(1.f, std::sqrt(dx * dx + dy * dy));
                // Halfway out, d = 0.5 gives 1 - 0.25 * 2 = 0.5 and an alpha of 128. In the
                // corners d is capped at 1, which makes them fully transparent.
                const float a = 1 - d * d * (3 - 2 * d);  // smooth fall to 0 at the rim
                row[x] = SDL_MapRGBA(dot->format, 255, 255, 255, static_cast<Uint8>(std::lround(a * 255)));
            }
        }
        SDL_UnlockSurface(dot.get());
        SDL_SetSurfaceBlendMode(dot.get(), SDL_BLENDMODE_NONE);
        place(dot.get(), dot_);
        dot_.size = {kDotSize, kDotSize};
    }

    // The old textures go only now, so an exception from rasterising or packing leaves them alive.
    FreeTextures();
    const bool keep = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    for (Page& p : pages) {
        // Cuts off the unused bottom of the page: at a usedHeight() of 300 the texture is 302
        // high. The upload then copies only that many rows.
        const int used = std::min(p.surface->h, p.packer.usedHeight() + kPadding);
        SDL_Texture* t =
            SDL_CreateTexture(renderer, kPageFormat, SDL_TEXTUREACCESS_STATIC, p.surface->w, used);
        if (!t)
            throw std::runtime_error(std::string("sprite atlas: cannot make a texture: ") + SDL_GetError());
        SDL_UpdateTexture(t, nullptr, p.surface->pixels, p.surface->pitch);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        textures_.push_back(t);
        // Only a software renderer keeps the surfaces, which pixels() hands out. release() passes
        // ownership to kept_; the null entries for other renderers keep the page numbers in step.
        kept_.push_back(keep ? p.surface.release() : nullptr);
    }
    scale_ = scale;
    LogInfo("sprites: {} rasterised at scale {:.2f} onto {} page(s) in {} ms", sprites_.size(), scale,
            textures_.size(), SDL_GetTicks() - started);
}

}  // namespace engine
