#pragma once
// Draws a World with SDL_Renderer: the bars around the letterboxed canvas,
// then sprites and particle systems by sorting layer, sorting order and tree
// order (particles after sprites of the same layer and order), then the UI
// canvases in their drawing order. Steady drawing allocates nothing: the
// draw lists are reused and texts are rasterised only when they change.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Vec3.h"
#include "engine/ui/Canvas.h"
#include "frontends/sdl/SoftwareCompositor.h"

namespace engine {

class Camera;
class Component;
class Fonts;
class GameObject;
class Image;
class ParticleSystem;
class SpriteRenderer;
class SvgAtlas;
class Text;
class World;
struct AtlasSprite;

class SdlRenderer final {
  public:
    // Colour of the bars beside or above the canvas: the theme's night blue (the page's and
    // the app manifest's #0b0c22), so that bars and the page around them are one.
    static constexpr SDL_Color kBarColor{11, 12, 34, 255};

    // With SDL's software renderer the world layer is drawn on the CPU (SoftwareCompositor) and
    // uploaded once a frame; the UI is drawn by SDL either way.
    SdlRenderer(SDL_Renderer* renderer, SvgAtlas& atlas, Fonts& fonts);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Draws the world into the renderer's current target as `camera` maps it (the camera's window
    // size is the target's pixel size). Rasterises the sprites again when the camera's scale
    // moved far from the atlas's. Does not present.
    void Draw(World& w, const Camera& camera);

    // Rasterises the sprites again unless the atlas already has the camera's scale (within 1 %).
    // Draw does it on its own once the scale has stayed put for half a second.
    void RasteriseFor(const Camera& camera);

    // The renderer lost its textures (SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET): makes
    // them all again.
    void RecreateTextures(const Camera& camera);

    // Appends the names of sprites that objects of the tree (inactive ones too) ask for but
    // the atlas lacks, each once.
    void FindMissingSprites(World& w, std::vector<std::string>& out) const;
    // The sprites that objects of the tree (inactive ones too) ask for are the first that the
    // atlas rasterises ahead of use, in tree order.
    void PreferSceneSprites(World& w);

    struct Stats {
        int sprites = 0, particles = 0, images = 0, texts = 0;
        int textRasterisations = 0;  // since start
    };
    const Stats& stats() const { return stats_; }

  private:
    // Calls `fn` with every sprite name that objects of the tree (inactive ones too) ask for.
    static void ForEachSpriteName(World& w, const std::function<void(const std::string&)>& fn);
    struct DrawItem {
        int32_t layer;
        int32_t order;
        uint32_t sequence;  // tree order
        bool particles;
        const Component* component;
    };
    struct TextEntry {
        std::shared_ptr<Life> life;  // the Text's; a dead one frees the entry
        uint32_t revision = 0;
        int pixelSize = 0;
        int wrapWidth = 0;
        int boxHeight = 0;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };

    void Collect(GameObject& obj);
    bool LockWorldLayer();
    void DrawSprite(const SpriteRenderer& s, const Camera& camera);
    void DrawParticles(const ParticleSystem& p, const Camera& camera);
    void DrawImage(const Image& img, const Camera& camera);
    void DrawText(const Text& t, const Camera& camera);
    void Copy(const AtlasSprite& sprite, const SDL_Rect& src, const SDL_FRect& dst, double angle,
              SDL_RendererFlip flip, const Color& color);
    const AtlasSprite* Lookup(int32_t& cachedId, const std::string& name);
    TextEntry* TextTexture(const Text& t, int pixelSize, int wrapWidth, int boxHeight);
    void PruneTexts();

    SDL_Renderer* renderer_;
    SvgAtlas& atlas_;
    Fonts& fonts_;
    bool software_ = false;
    bool composing_ = false;     // the world layer is being drawn into compositor_
    bool clearPending_ = false;  // the layer is cleared before the first picture unless that covers it
    SoftwareCompositor compositor_;
    SDL_Texture* worldLayer_ = nullptr;
    int layerW_ = 0, layerH_ = 0;
    std::vector<DrawItem> items_;
    std::vector<UIDrawItem> ui_;
    std::unordered_map<const Text*, TextEntry> texts_;
    std::unordered_set<std::string> warned_;
    SDL_Rect viewport_{};
    uint64_t frame_ = 0;
    uint32_t scaleSettling_ = 0;  // ticks when the scale left the atlas's, 0 = it has not
    uint32_t sequence_ = 0;
    Stats stats_;
};

}  // namespace engine
