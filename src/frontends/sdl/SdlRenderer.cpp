/*
 * Draws a World and its UI with an SDL_Renderer, once per Draw call. A frame goes through fixed
 * stages: pick the atlas scale, paint bars and background, collect and sort the world's sprites
 * and particle systems, draw them, then draw the UI list on top. World pictures and UI images end
 * in Copy, which sends them to SDL or, while composing_ is set, queues them in the software
 * compositor for the locked world layer. Texts have textures of their own, cached per Text and
 * dropped once unused or dead. The atlas, fonts and SDL_Renderer are borrowed.
 */
#include "frontends/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontends/sdl/Fonts.h"
#include "frontends/sdl/SvgAtlas.h"

namespace engine {

namespace {

// A cached sprite id with this value means the name was looked up and not found; other negative
// values mean it has not been looked up yet.
constexpr int32_t kMissing = -2;
// Counts frames: how long an undrawn text keeps its texture, and also how often PruneTexts runs.
constexpr uint64_t kTextKeepFrames = 120;

// Clamps before scaling, so colours outside 0..1 can't wrap round in a Uint8. It rounds to the
// nearest step: 0.5 gives 128.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Rounds outwards so that no partly covered pixel is lost: x 10.4 with width 5.2 spans 10 to 16
// and gives width 6. A negative size becomes 0.
SDL_Rect ToRect(const Rect& r) {
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.xMax())), y1 = static_cast<int>(std::ceil(r.yMax()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Unit vector of a picture's x axis on screen (y down) for a counter-clockwise turn.
Vec2 AxisOf(float ccwDegrees) {
    // The sine is negated because window y points down: at 90 degrees the axis is (0, -1),
    // straight up on screen.
    const float r = ccwDegrees * std::numbers::pi_v<float> / 180.f;
    return {std::cos(r), -std::sin(r)};
}

// Pixel size of what the renderer draws into now.
void OutputSize(SDL_Renderer* r, int& w, int& h) {
    if (SDL_Texture* t = SDL_GetRenderTarget(r))
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    else
        SDL_GetRendererOutputSize(r, &w, &h);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SvgAtlas& atlas, Fonts& fonts)
    : renderer_(renderer), atlas_(atlas), fonts_(fonts) {
    items_.reserve(4096);
    ui_.reserve(512);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // Decides for the object's whole life whether Draw tries the compositor.
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // A few helpers share the rows of the world layer (no more: the upload and present that
    // follow are single-threaded anyway).
    if (software_)
        compositor_.SetThreads(std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4));
}

// Textures belong to their SDL_Renderer, so this object must be destroyed before the renderer is.
SdlRenderer::~SdlRenderer() {
    if (worldLayer_) SDL_DestroyTexture(worldLayer_);
    for (auto& [text, e] : texts_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

// Resolves a name through the id kept in the component, so the search by name runs once per
// component rather than every frame. An id beyond the atlas's size is looked up again. A name that
// was not found is remembered as kMissing and stays so until the component's id is reset.
const AtlasSprite* SdlRenderer::Lookup(int32_t& cachedId, const std::string& name) {
    if (cachedId == kMissing) return nullptr;
    if (cachedId < 0 || static_cast<size_t>(cachedId) >= atlas_.size()) {
        cachedId = atlas_.Find(name);
        if (cachedId < 0) {
            cachedId = kMissing;
            // Each component has its own cached id, so many of them may fail on one name; the set
            // keeps that to one warning.
            if (warned_.insert(name).second)
                LogWarn("sprite '{}' not found: no file {}.svg in the sprite folder", name, name);
            return nullptr;
        }
    }
    // Just the id is kept between frames; the sprite itself is asked of the atlas every time.
    return &atlas_.Ensure(cachedId);
}

// Adds the drawable components of an object and its children to items_, parents before children.
// An inactive object ends the walk for its whole subtree. sequence_ records the order of the walk,
// which later settles ties in the sort.
void SdlRenderer::Collect(GameObject& obj) {
    if (!obj.activeInHierarchy()) return;
    for (const auto& c : obj.components()) {
        Component* p = c.get();
        // The exact type is compared, which makes the static_cast below valid; a class derived
        // from either type would not match.
        const std::type_info& type = typeid(*p);
        if (type == typeid(SpriteRenderer)) {
            auto* s = static_cast<SpriteRenderer*>(p);
            if (s->enabled() && !s->sprite().empty())
                items_.push_back({s->sortingLayer, s->sortingOrder, sequence_++, false, p});
        } else if (type == typeid(ParticleSystem)) {
            auto* ps = static_cast<ParticleSystem*>(p);
            if (ps->enabled() && ps->particleCount() > 0)
                items_.push_back(
                    {ps->settings().sortingLayer, ps->settings().sortingOrder, sequence_++, true, p});
        }
    }
    for (const auto& child : obj.children()) Collect(*child);
}

// The one way out for atlas pictures. angle is in degrees clockwise, as SDL counts it, which is
// why callers negate their rotations. dst is in window pixels and the turn is about its centre.
void SdlRenderer::Copy(const AtlasSprite& sprite, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                       SDL_RendererFlip flip, const Color& color) {
    if (composing_) {
        const Tint tint{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
        // The first picture of a frame decides whether the layer needs a black clear. A locked
        // texture's old pixels can't be relied on, so every pixel must be written. An opaque,
        // unturned, untinted picture that spans the whole viewport does that by itself and saves
        // the clear.
        if (clearPending_) {
            clearPending_ = false;
            const bool covers = sprite.opaque && angle == 0 && tint.identity() && dst.x <= viewport_.x &&
                                dst.y <= viewport_.y && dst.x + dst.w >= viewport_.x + viewport_.w &&
                                dst.y + dst.h >= viewport_.y + viewport_.h;
            if (!covers) compositor_.QueueClear(0xFF000000u);
        }
        // The layer's origin is the viewport's corner, so window positions are shifted by it: with
        // the viewport at x 100, a picture at 150 and 40 wide has its centre at 70.
        compositor_.Queue(atlas_.pixels(sprite.page), {src.x, src.y, src.w, src.h},
                          dst.x + dst.w / 2 - viewport_.x, dst.y + dst.h / 2 - viewport_.y, dst.w, dst.h,
                          static_cast<float>(angle), (flip & SDL_FLIP_HORIZONTAL) != 0,
                          (flip & SDL_FLIP_VERTICAL) != 0, tint);
        return;
    }
    SDL_Texture* tex = atlas_.texture(sprite.page);
    // Tint and alpha are state of the page texture, which many sprites share, so they are set for
    // every copy; otherwise the previous sprite's colour would carry over.
    SDL_SetTextureColorMod(tex, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(tex, Channel(color.a));
    if (angle == 0 && flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
    else
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, angle, nullptr, flip);
}

// Renders one frame, without presenting it. The order matters: viewport_ must be set before the
// world layer is sized by it, and the layer must be unlocked and copied before the UI goes over
// it.
void SdlRenderer::Draw(World& w, const Camera& camera) {
    ++frame_;
    // The drawing counts are per frame; textRasterisations is not reset here and keeps adding up.
    stats_.sprites = stats_.particles = stats_.images = stats_.texts = 0;
    // Far from the atlas's scale: rasterise at once. A little off (the window was resized a bit):
    // once the size has settled, for crisp pictures and the software path's 1:1 copies.
    const float scale = camera.scale();
    if (atlas_.NeedsRebuild(scale)) {
        atlas_.Begin(renderer_, scale);
        scaleSettling_ = 0;
    } else if (std::fabs(scale / atlas_.scale() - 1.f) > 0.01f) {
        // 0 stands for "no wait running", so a clock that reads 0 is taken as 1. The half second
        // counts from the first frame that was more than 1% off, and coming back within 1% cancels
        // it. The unsigned subtraction stays right when the tick counter wraps.
        const uint32_t now = std::max<uint32_t>(1, SDL_GetTicks());
        if (scaleSettling_ == 0) {
            scaleSettling_ = now;
        } else if (now - scaleSettling_ > 500) {
            atlas_.Begin(renderer_, scale);
            scaleSettling_ = 0;
        }
    } else {
        scaleSettling_ = 0;
    }

    viewport_ = ToRect(camera.viewport());
    // The bars lie outside the viewport, so they are painted with no clip.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kBarColor.r, kBarColor.g, kBarColor.b, kBarColor.a);
    // If the layer can't be locked, composing_ stays false and the same frame is drawn through SDL
    // instead.
    composing_ = software_ && viewport_.w > 0 && viewport_.h > 0 && LockWorldLayer();
    if (composing_) {
        // The world layer covers the canvas: only the bars need painting.
        int outW = 0, outH = 0;
        OutputSize(renderer_, outW, outH);
        // Top, bottom, left, right. For a 1920x1080 output with a 1440x1080 viewport at x 240, the
        // top and bottom have no height and are skipped, and the sides are 240 wide each.
        const SDL_Rect bars[4] = {
            {0, 0, outW, viewport_.y},
            {0, viewport_.y + viewport_.h, outW, outH - viewport_.y - viewport_.h},
            {0, viewport_.y, viewport_.x, viewport_.h},
            {viewport_.x + viewport_.w, viewport_.y, outW - viewport_.x - viewport_.w, viewport_.h}};
        for (const SDL_Rect& r : bars)
            if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);
        // Copy settles the clear at the first picture; if none comes, it is queued before Render.
        clearPending_ = true;
    } else {
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &viewport_);
    }
    SDL_RenderSetClipRect(renderer_, &viewport_);

    items_.clear();
    sequence_ = 0;
    for (const auto& root : w.roots()) Collect(*root);
    // By layer, then order; at equal values sprites come before particles, then the walk order
    // decides. sequence is unique, so the result is the same every time although std::sort is not
    // stable, and overlapping sprites don't swap from frame to frame.
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.particles != b.particles) return b.particles;
        return a.sequence < b.sequence;
    });
    bool acrossBars = false;
    for (const DrawItem& item : items_) {
        // The backdrop fills the letterbox bars too (a tall phone shows more sky, not black);
        // software-composited frames keep their bars.
        const bool across = !composing_ && item.layer <= SpriteRenderer::kBackdropLayer;
        // The clip is changed only when the kind of item changes. The items are sorted by layer,
        // so the backdrop comes first and the clip switches at most twice.
        if (across != acrossBars) {
            acrossBars = across;
            SDL_RenderSetClipRect(renderer_, across ? nullptr : &viewport_);
        }
        if (item.particles)
            DrawParticles(*static_cast<const ParticleSystem*>(item.component), camera);
        else
            DrawSprite(*static_cast<const SpriteRenderer*>(item.component), camera);
    }
    if (acrossBars) SDL_RenderSetClipRect(renderer_, &viewport_);
    if (composing_) {
        // Cleared now so that UI images drawn through Copy go to SDL and not into the finished
        // layer.
        composing_ = false;
        if (clearPending_) compositor_.QueueClear(0xFF000000u);
        clearPending_ = false;
        // Copy has only queued so far. The queue must be run while the texture is locked, because
        // the target is the locked memory, and the texture must be unlocked before it can be
        // copied.
        compositor_.Render();
        SDL_UnlockTexture(worldLayer_);
        SDL_RenderCopy(renderer_, worldLayer_, nullptr, &viewport_);
    }

    ui_.clear();
    Canvas::CollectDrawList(w, ui_);
    bool clipped = false;
    bool overBars = false;
    for (const UIDrawItem& item : ui_) {
        // A switch between canvas and bars sets the clip itself, so whatever clip an earlier item
        // had is gone and clipped must say so.
        if (item.overBars != overBars) {
            overBars = item.overBars;
            SDL_RenderSetClipRect(renderer_, overBars ? nullptr : &viewport_);
            clipped = false;
        }
        if (item.clipped && !overBars) {
            const Vec2 a = camera.CanvasToWindow({item.clip.x, item.clip.y});
            const Vec2 b = camera.CanvasToWindow({item.clip.xMax(), item.clip.yMax()});
            SDL_Rect clip = ToRect({a.x, a.y, b.x - a.x, b.y - a.y});
            SDL_Rect both{};
            // The item is wholly outside the canvas. The clip rectangle hasn't been touched yet,
            // so clipped still describes it correctly.
            if (!SDL_IntersectRect(&clip, &viewport_, &both)) continue;
            SDL_RenderSetClipRect(renderer_, &both);
            clipped = true;
        } else if (clipped) {
            SDL_RenderSetClipRect(renderer_, &viewport_);
            clipped = false;
        }
        if (item.image)
            DrawImage(*item.image, camera);
        else if (item.text)
            DrawText(*item.text, camera);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (frame_ % kTextKeepFrames == 0) PruneTexts();
}

// Brings the atlas to the camera's scale at once, with Draw's 1% tolerance but without its
// half-second wait. Clearing scaleSettling_ drops a wait begun for the old scale.
void SdlRenderer::RasteriseFor(const Camera& camera) {
    if (atlas_.NeedsRebuild(camera.scale()) || std::fabs(camera.scale() / atlas_.scale() - 1.f) > 0.01f)
        atlas_.Build(renderer_, camera.scale());
    scaleSettling_ = 0;
}

// Drops every texture held here and starts the atlas again. Texts are rasterised anew when next
// drawn, and the null worldLayer_ makes LockWorldLayer create a new one even if the size is
// unchanged.
void SdlRenderer::RecreateTextures(const Camera& camera) {
    for (auto& [text, e] : texts_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    texts_.clear();
    if (worldLayer_) SDL_DestroyTexture(worldLayer_);
    worldLayer_ = nullptr;
    atlas_.Begin(renderer_, camera.scale());
    scaleSettling_ = 0;
}

// Makes the layer match the viewport, locks it and points the compositor at its memory. On true
// the caller has to unlock it. On false nothing is locked; a texture that could not be created
// stays null, so the next frame tries again.
bool SdlRenderer::LockWorldLayer() {
    if (!worldLayer_ || layerW_ != viewport_.w || layerH_ != viewport_.h) {
        if (worldLayer_) SDL_DestroyTexture(worldLayer_);
        worldLayer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        viewport_.w, viewport_.h);
        layerW_ = viewport_.w;
        layerH_ = viewport_.h;
        if (!worldLayer_) {
            LogError("video: no world layer texture: {}", SDL_GetError());
            return false;
        }
        // The layer is copied over the canvas as it is, with no blending.
        SDL_SetTextureBlendMode(worldLayer_, SDL_BLENDMODE_NONE);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(worldLayer_, nullptr, &pixels, &pitch) != 0) return false;
    // SDL gives the pitch in bytes and a pixel has 4, so a pitch of 5120 is a row of 1280 pixels,
    // which may be more than the width.
    compositor_.Target(static_cast<uint32_t*>(pixels), pitch / 4, viewport_.w, viewport_.h);
    return true;
}

void SdlRenderer::DrawSprite(const SpriteRenderer& s, const Camera& camera) {
    const Color color = s.GetColor();
    if (color.a <= 0) return;
    // The cast is there to store the looked-up id in the component, which is otherwise not
    // changed.
    const AtlasSprite* sprite = Lookup(const_cast<SpriteRenderer&>(s).spriteId, s.sprite());
    if (!sprite) return;
    const GameObject& obj = s.gameObject();
    const Vec3 scale = obj.lossyScale();
    float w = s.width(), h = s.height();
    const float ownW = sprite->size.x / Camera::kPixelsPerUnit,
                ownH = sprite->size.y / Camera::kPixelsPerUnit;
    // A size of 0 or less means "not given". With neither, the picture's own size is used; with
    // one, the other follows its proportions: a picture of 2 by 1 units with height 3 gets width
    // 6.
    if (w <= 0 && h <= 0) {
        w = ownW;
        h = ownH;
    } else if (w <= 0) {
        w = h * ownW / ownH;
    } else if (h <= 0) {
        h = w * ownH / ownW;
    }
    const float k = Camera::kPixelsPerUnit * camera.scale();
    const float pw = w * std::fabs(scale.x) * k, ph = h * std::fabs(scale.y) * k;
    if (pw < 0.05f || ph < 0.05f) return;
    const Vec2 c = camera.WorldToWindow(obj.position());
    // Half the sum of the sides is never less than half the diagonal: 30 by 40 gives 35 against
    // 25. A turned sprite is thus not skipped while a corner still shows, at the price of drawing
    // a few that don't.
    const float reach = 0.5f * (pw + ph);  // covers the rotated picture
    if (c.x + reach < viewport_.x || c.x - reach > viewport_.x + viewport_.w || c.y + reach < viewport_.y ||
        c.y - reach > viewport_.y + viewport_.h)
        return;
    int flip = SDL_FLIP_NONE;
    // A negative scale mirrors the picture, and the flag mirrors it again, so both together cancel
    // out. The size above uses the absolute scale, as the mirroring is done here.
    if (s.flipX != (scale.x < 0)) flip |= SDL_FLIP_HORIZONTAL;
    if (s.flipY != (scale.y < 0)) flip |= SDL_FLIP_VERTICAL;
    const SDL_FRect dst{c.x - pw / 2, c.y - ph / 2, pw, ph};
    Copy(*sprite, sprite->rect, dst, -obj.rotation(), static_cast<SDL_RendererFlip>(flip), color);
    ++stats_.sprites;
}

// Draws a system's particles as copies of one sprite, or of the atlas's dot when no sprite is
// named. The name is looked up once per system and frame, as no id is cached here. Particles
// outside the view are not skipped but left to the clipping.
void SdlRenderer::DrawParticles(const ParticleSystem& p, const Camera& camera) {
    const std::string& name = p.settings().sprite;
    const AtlasSprite* sprite = &atlas_.dot();
    if (!name.empty()) {
        int32_t id = atlas_.Find(name);
        if (id < 0) {
            if (warned_.insert(name).second)
                LogWarn("sprite '{}' not found: no file {}.svg in the sprite folder", name, name);
            return;
        }
        sprite = &atlas_.Ensure(id);
    }
    const float k = Camera::kPixelsPerUnit * camera.scale();
    // The sprite's longer side spans the particle's size.
    const float longest = std::max(sprite->size.x, sprite->size.y);
    // For a 64x32 sprite fx is 1 and fy 0.5, so a particle of size 2 is drawn 2 units wide and 1
    // high.
    const float fx = sprite->size.x / longest, fy = sprite->size.y / longest;
    for (const Particle& q : p.particles()) {
        if (q.color.a <= 0 || q.size <= 0) continue;
        const float pw = q.size * k * fx, ph = q.size * k * fy;
        const Vec2 c = camera.WorldToWindow(q.position);
        const SDL_FRect dst{c.x - pw / 2, c.y - ph / 2, pw, ph};
        Copy(*sprite, sprite->rect, dst, -q.rotation, SDL_FLIP_NONE, q.color);
        ++stats_.particles;
    }
}

// Draws a UI image, or a plain coloured rectangle from the atlas's white sprite when it has no
// sprite. A sprite that is named but missing draws nothing.
void SdlRenderer::DrawImage(const Image& img, const Camera& camera) {
    const Color color = img.drawColor();
    if (color.a <= 0 || img.fillAmount() <= 0) return;
    const AtlasSprite* sprite = &atlas_.white();
    const bool plain = img.activeSprite().empty();
    if (!plain) {
        sprite = Lookup(const_cast<Image&>(img).spriteId, img.activeSprite());
        if (!sprite) return;
    }
    const DrawQuad q = img.Quad();
    float pw = q.size.x * camera.scale(), ph = q.size.y * camera.scale();
    if (img.preserveAspect && !plain) {
        // The smaller ratio makes the picture fit both ways: a 50x50 sprite in a 200x100 box gets
        // factor 2 and is drawn 100x100 around the same centre.
        const float fit = std::min(pw / sprite->size.x, ph / sprite->size.y);
        pw = sprite->size.x * fit;
        ph = sprite->size.y * fit;
    }
    Vec2 c = camera.CanvasToWindow(q.center);
    SDL_Rect src = sprite->rect;
    const float fill = img.fillAmount();
    if (fill < 1) {
        // Cut from the right: the left edge stays where it was.
        src.w = std::max(1, static_cast<int>(std::lround(src.w * fill)));
        const Vec2 axis = AxisOf(q.rotation);
        // The centre moves back along the picture's own x axis by half of what is cut. With pw 200
        // and fill 0.25 the shift is -75 and the new width 50, so the left edge stays 100 left of
        // the old centre, also when turned.
        const float shift = (fill - 1) * pw / 2;
        c = {c.x + axis.x * shift, c.y + axis.y * shift};
        pw *= fill;
    }
    if (pw < 0.05f || ph < 0.05f) return;
    const SDL_FRect dst{c.x - pw / 2, c.y - ph / 2, pw, ph};
    Copy(*sprite, src, dst, -q.rotation, SDL_FLIP_NONE, color);
    ++stats_.images;
}

// Returns the cached entry for a text, rasterising again only if its revision or one of the three
// sizes differs. The entry's texture may be null, so callers must check it.
SdlRenderer::TextEntry* SdlRenderer::TextTexture(const Text& t, int pixelSize, int wrapWidth, int boxHeight) {
    TextEntry& e = texts_[&t];
    if (e.life != t.life()) {  // a new text, or another one at the address of a destroyed one
        if (e.texture) SDL_DestroyTexture(e.texture);
        e = TextEntry{};
        e.life = t.life();
    }
    e.lastUsed = frame_;
    if (e.revision == t.revision() && e.pixelSize == pixelSize && e.wrapWidth == wrapWidth &&
        e.boxHeight == boxHeight)
        return &e;
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
    e.w = e.h = 0;
    // The key is stored before rasterising. If that fails, the entry counts as current with no
    // texture, and it isn't tried again until the text or a size changes.
    e.revision = t.revision();
    e.pixelSize = pixelSize;
    e.wrapWidth = wrapWidth;
    e.boxHeight = boxHeight;
    ++stats_.textRasterisations;
    // Too long for its rectangle: smaller, down to the text's smallest size.
    const int minSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(pixelSize) * Text::kMinFontScale)));
    const int size = fonts_.FitSize(t.text(), pixelSize, minSize, t.bold(), wrapWidth, boxHeight);
    if (SDL_Surface* s = fonts_.Render(t.text(), size, t.bold(), wrapWidth, t.alignment)) {
        e.texture = SDL_CreateTextureFromSurface(renderer_, s);
        e.w = s->w;
        e.h = s->h;
        SDL_FreeSurface(s);
        if (e.texture) {
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        }
    }
    return &e;
}

// Draws a text at its cached size, stretched by the scale of its parents and aligned within its
// rectangle.
void SdlRenderer::DrawText(const Text& t, const Camera& camera) {
    const Color color = t.drawColor();
    if (color.a <= 0 || t.text().empty()) return;
    const DrawQuad q = t.Quad();
    const Vec2 rectSize = t.rect().size();
    // Scale of the objects above the text (a pulsing button): the texture is stretched rather
    // than rasterised again.
    const float k = rectSize.y > 0 ? q.size.y / rectSize.y : 1.f;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(t.fontSize() * camera.scale())));
    const int wrapWidth = std::max(1, static_cast<int>(std::lround(rectSize.x * camera.scale())));
    const int boxHeight = std::max(1, static_cast<int>(std::lround(rectSize.y * camera.scale())));
    TextEntry* e = TextTexture(t, pixelSize, wrapWidth, boxHeight);
    if (!e->texture) return;
    const float pw = static_cast<float>(e->w) * k, ph = static_cast<float>(e->h) * k;
    // The free width on each side when centred. With a box 300 pixels wide and a text of 200 it is
    // 50; a left-aligned text moves by -50, so its edge meets the box's edge.
    const float room = (q.size.x * camera.scale() - pw) / 2;
    const float shift =
        t.alignment == TextAlign::Left ? -room : (t.alignment == TextAlign::Right ? room : 0.f);
    const Vec2 axis = AxisOf(q.rotation);
    Vec2 c = camera.CanvasToWindow(q.center);
    c = {c.x + axis.x * shift, c.y + axis.y * shift};
    const SDL_FRect dst{c.x - pw / 2, c.y - ph / 2, pw, ph};
    // The colour is applied when drawing and isn't part of the cache key, so fading a text doesn't
    // rasterise it again.
    SDL_SetTextureColorMod(e->texture, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(e->texture, Channel(color.a));
    const double angle = -q.rotation;
    if (angle == 0)
        SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
    else
        SDL_RenderCopyExF(renderer_, e->texture, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
    ++stats_.texts;
}

// Frees the textures of texts that are gone or were not drawn for kTextKeepFrames frames. The Text
// behind the key may be destroyed already, so the check goes through the life record and never
// touches the key.
void SdlRenderer::PruneTexts() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // Adding on the left avoids subtracting from frame_, which is unsigned and would wrap in
        // the first frames.
        if (!it->second.life->alive || it->second.lastUsed + kTextKeepFrames < frame_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

// Calls fn with each sprite name in the world. Unlike Collect it also visits inactive objects and
// disabled components, so sprites that may be shown later are included. Names can be empty or come
// more than once; the callers sort that out.
void SdlRenderer::ForEachSpriteName(World& w, const std::function<void(const std::string&)>& fn) {
    // A lambda can't name itself, so it gets itself as a parameter in order to recurse.
    auto walk = [&](auto& self, const GameObject& o) -> void {
        for (const auto& c : o.components()) {
            if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) {
                fn(s->sprite());
            } else if (auto* img = dynamic_cast<const Image*>(c.get())) {
                fn(img->sprite());
                fn(img->overrideSprite());
            } else if (auto* p = dynamic_cast<const ParticleSystem*>(c.get())) {
                fn(p->settings().sprite);
            }
        }
        for (const auto& ch : o.children()) self(self, *ch);
    };
    for (const auto& root : w.roots()) walk(walk, *root);
}

// Adds to out without clearing it, and skips names already there, so one list can gather the
// result of several worlds.
void SdlRenderer::FindMissingSprites(World& w, std::vector<std::string>& out) const {
    ForEachSpriteName(w, [&](const std::string& name) {
        if (!name.empty() && atlas_.Find(name) < 0 && std::find(out.begin(), out.end(), name) == out.end())
            out.push_back(name);
    });
}

// Hands the atlas the ids of the world's known sprites in the order of the walk. Unknown and empty
// names are left out; an id used by several components appears several times.
void SdlRenderer::PreferSceneSprites(World& w) {
    std::vector<int32_t> ids;
    ForEachSpriteName(w, [&](const std::string& name) {
        if (const int32_t id = name.empty() ? -1 : atlas_.Find(name); id >= 0) ids.push_back(id);
    });
    atlas_.Prefer(ids);
}

}  // namespace engine
