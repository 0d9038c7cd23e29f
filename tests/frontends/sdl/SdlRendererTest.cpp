#include "frontends/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TempDir.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frontends/sdl/Fonts.h"
#include "frontends/sdl/SvgAtlas.h"

namespace engine {
namespace {

// The window is a tenth of the canvas: 72 x 128 pixels.
constexpr int kW = 72, kH = 128;

std::string Block(int w, int h, const char* fill) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" fill=\"" + fill + "\"/></svg>";
}

class SdlRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.Write("sky.svg", Block(720, 1280, "#ff0000"));
        dir.Write("badge.svg", Block(100, 100, "#0000ff"));
        dir.Write("unused.svg", Block(10, 10, "#00ff00"));
        target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        atlas.Load(dir.path());
        Camera::Of(world).SetWindowSize(kW, kH);
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    uint32_t Pixel(int x, int y) const {
        return static_cast<const uint32_t*>(target->pixels)[y * target->pitch / 4 + x] | 0xff000000u;
    }

    testing_support::TempDir dir;
    World world{1};
    SvgAtlas atlas;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// The first frame rasterises what it draws, and only that: a world sprite (drawn on the CPU
// with this renderer) and a UI image (drawn from the page texture) both show their pictures.
TEST_F(SdlRendererTest, SpritesNotYetRasterisedDrawTheirPicturesOnTheFirstFrame) {
    world.CreateObject("Sky")->AddComponent<SpriteRenderer>("sky");
    Canvas* canvas = Canvas::Create(world, "UI");
    GameObject* badge = world.CreateObject("Badge", &canvas->gameObject());
    badge->AddComponent<RectTransform>(Vec2{200, 200});
    badge->AddComponent<Image>("badge");

    Fonts fonts;
    SdlRenderer drawer(renderer, atlas, fonts);
    atlas.Begin(renderer, Camera::Of(world).scale());
    ASSERT_EQ(atlas.pending(), 3u);
    drawer.Draw(world, Camera::Of(world));
    SDL_RenderFlush(renderer);

    EXPECT_EQ(Pixel(5, 5), 0xffff0000u);            // the sky
    EXPECT_EQ(Pixel(kW / 2, kH / 2), 0xff0000ffu);  // the badge over it
    EXPECT_EQ(atlas.pending(), 1u);
    EXPECT_EQ(atlas.sprite(atlas.Find("unused")).page, -1);
}

}  // namespace
}  // namespace engine
