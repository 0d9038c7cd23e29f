// Drawing cost of a busy frame with SDL's software renderer: 2,000 sprites,
// 200 particles and 40 texts (one of them changing every frame) on the 720 x
// 1280 reference canvas. Prints the mean time of drawing and presenting one
// frame (target: under 8 ms) and the heap allocations per frame, then the
// same frame with every small sprite turned (a stress case). Run under
// xvfb-run or with SDL_VIDEODRIVER=offscreen; without a display it skips.

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <string>

#include "AllocCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontends/sdl/SdlApp.h"
#include "frontends/sdl/SdlRenderer.h"

using namespace engine;

namespace {

constexpr int kSprites = 2000;
constexpr int kParticles = 200;
constexpr int kTexts = 40;
constexpr int kWarmFrames = 30;
constexpr int kFrames = 300;

// A crowded boss wave: player bullets, boss bullets in rings, eggs, coins and food, a grid of
// chickens, meteors and the background. `turnedShare` of the small sprites are turned (the rings,
// spinning meteors); the rest stand upright like most of the game's sprites.
void Build(World& w, Text*& counter, float turnedShare) {
    struct Kind {
        const char* sprite;
        int count;
    };
    const Kind kinds[] = {{"bullet1", 700},   {"bullet2", 300},   {"bullet_boss", 400}, {"egg", 200},
                          {"coin_gold", 150}, {"drumstick", 100}, {"chicken1_a", 60},   {"meteor1", 89}};
    GameObject* bg = w.CreateObject("Background");
    bg->AddComponent<SpriteRenderer>("bg_space1")->sortingOrder = -10;
    int made = 1;
    int order = 0;
    for (const Kind& k : kinds) {
        for (int i = 0; i < k.count && made < kSprites; ++i, ++made) {
            GameObject* o = w.CreateObject(k.sprite);
            const float x = static_cast<float>((made * 37) % 700) / 100.f - 3.5f;
            const float y = static_cast<float>((made * 53) % 1260) / 100.f - 6.3f;
            o->SetPosition({x, y, 0});
            if (static_cast<float>(i) < turnedShare * static_cast<float>(k.count))
                o->SetRotation(static_cast<float>((made * 29) % 360));
            o->AddComponent<SpriteRenderer>(k.sprite)->sortingOrder = order;
        }
        ++order;
    }
    GameObject* fx = w.CreateObject("Sparks");
    ParticleSettings ps;
    ps.maxParticles = kParticles;
    ps.rateOverTime = 0;
    ps.lifetime = {1000.f};
    ps.startSpeed = {0.f, 0.2f};
    ps.spreadAngle = 180;
    ps.radius = 3;
    ps.startSize = {0.1f, 0.3f};
    ps.startColor = {1, 0.8f, 0.3f, 0.9f};
    ps.sortingOrder = 20;
    fx->AddComponent<ParticleSystem>(ps)->Emit(kParticles);

    Canvas* canvas = Canvas::Create(w, "HUD");
    for (int i = 0; i < kTexts; ++i) {
        GameObject* o = w.CreateObject("Label", &canvas->gameObject());
        o->AddComponent<RectTransform>(Vec2{340, 30});
        o->SetLocalPosition(
            {static_cast<float>(i % 2) * 360.f - 180.f, 600.f - static_cast<float>(i / 2) * 60.f, 0});
        Text* t = o->AddComponent<Text>("Score: " + std::to_string(i * 1000), 24);
        if (i == 0) counter = t;
    }
}

// Mean milliseconds of drawing and presenting one frame; `allocations` gets the heap
// allocations per frame.
double Measure(float turnedShare, double& allocations, SdlRenderer::Stats& stats) {
    SdlOptions options;
    options.softwareRenderer = true;
    options.vsync = false;
    options.mute = true;
    options.hiddenWindow = true;
    World world(1);
    SdlApp app(options);
    SDL_SetWindowSize(app.window(), static_cast<int>(Camera::kCanvasWidth),
                      static_cast<int>(Camera::kCanvasHeight));
    app.Attach(world);
    Text* counter = nullptr;
    Build(world, counter, turnedShare);
    Camera::Of(world).SetWindowSize(static_cast<int>(Camera::kCanvasWidth),
                                    static_cast<int>(Camera::kCanvasHeight));
    app.drawer().RasteriseFor(Camera::Of(world));

    std::string score;
    score.reserve(32);
    double total = 0;
    long long allocated = 0;
    for (int frame = 0; frame < kWarmFrames + kFrames; ++frame) {
        world.Step(1.f / 60.f);
        score = "Score: ";
        score += std::to_string(frame);  // fits the small-string buffer: no allocation
        counter->SetText(score);
        const bench::Cost cost = bench::Measure([&] { app.RenderFrame(world); });
        if (frame >= kWarmFrames) {
            total += cost.ms;
            allocated += cost.allocations;
        }
    }
    stats = app.drawer().stats();
    allocations = static_cast<double>(allocated) / kFrames;
    app.Detach(world);
    return total / kFrames;
}

}  // namespace

int main() {
    try {
        double allocations = 0;
        SdlRenderer::Stats stats;
        const double typical = Measure(0.2f, allocations, stats);
        std::printf("software renderer: %d sprites, %d particles, %d texts drawn per frame\n", stats.sprites,
                    stats.particles, stats.texts);
        std::printf("render frame: %.2f ms\n", typical);
        std::printf("render allocations per frame: %.1f (a changing text included)\n", allocations);
        const double turned = Measure(1.f, allocations, stats);
        std::printf("render frame, every small sprite turned: %.2f ms\n", turned);
    } catch (const std::exception& e) {
        std::printf("render_bench: skipped (%s)\n", e.what());
    }
    return 0;
}
