#include "frontends/sdl/Gallery.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/FileSystemPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontends/sdl/SvgAtlas.h"

namespace engine {

namespace {
constexpr float kLabelHeight = 18.f;  // canvas pixels
constexpr int kLabelFont = 13;
}  // namespace

void BuildGallery(World& w, const std::filesystem::path& spriteDir) {
    SvgAtlas art;  // reads the files only; nothing is rasterised here
    art.Load(spriteDir.empty() ? AssetDir() / "sprites" : spriteDir);
    const auto& sprites = art.sprites();
    const int n = static_cast<int>(sprites.size());

    // The fewest columns (from 5) whose square-ish cells fit every sprite on the canvas.
    int columns = 5;
    while (std::ceil(static_cast<float>(n) / columns) * (Camera::kCanvasWidth / columns + kLabelHeight) >
           Camera::kCanvasHeight)
        ++columns;
    const int rows = std::max(1, (n + columns - 1) / columns);
    const float cellW = Camera::kCanvasWidth / columns;
    const float cellH = std::min(Camera::kCanvasHeight / rows, cellW + kLabelHeight + 30.f);

    GameObject* grid = w.CreateObject("Gallery");
    Canvas* canvas = Canvas::Create(w, "GalleryLabels");
    for (int i = 0; i < n; ++i) {
        const AtlasSprite& s = sprites[static_cast<size_t>(i)];
        const float left = (i % columns) * cellW, top = (i / columns) * cellH;  // canvas pixels

        const float roomW = cellW - 10.f, roomH = cellH - kLabelHeight - 10.f;
        const float fit = std::min({roomW / s.size.x, roomH / s.size.y, 1.5f});
        GameObject* o = w.CreateObject(s.name, grid);
        o->SetPosition(Camera::ScreenToWorld({left + cellW / 2, top + 5.f + roomH / 2}));
        o->AddComponent<SpriteRenderer>(s.name, s.size.x * fit / Camera::kPixelsPerUnit,
                                        s.size.y * fit / Camera::kPixelsPerUnit);

        GameObject* label = w.CreateObject(s.name, &canvas->gameObject());
        label->AddComponent<RectTransform>(Vec2{cellW, kLabelHeight});
        // Local pixels of the canvas: origin at its centre, y up.
        label->SetLocalPosition({left + cellW / 2 - Camera::kCanvasWidth / 2,
                                 Camera::kCanvasHeight / 2 - (top + cellH - kLabelHeight / 2 - 2.f), 0});
        // Long names get a smaller font so that they fit on one line (a character is about 0.6 em).
        const int font =
            std::clamp(static_cast<int>(cellW / (0.66f * static_cast<float>(s.name.size()))), 8, kLabelFont);
        label->AddComponent<Text>(s.name, font, Color{0.85f, 0.88f, 0.95f, 1});
    }
}

}  // namespace engine
