#pragma once
// The one view of the game: the 720 x 1280 reference canvas, letterboxed into
// whatever window the front end has, and the fixed world view it shows
// (x -3.6..3.6, y -6.4..6.4, 100 canvas pixels per world unit).
//
// Three kinds of points:
//   window pixels  what the front end's window reports (origin top-left, y down);
//   canvas pixels  the reference canvas, 0..720 x 0..1280, origin top-left, y down;
//                  every input position and every UI rectangle is in these;
//   world units    x right, y up, origin at the centre of the canvas.
// The canvas may be kept inside a safe area of the window (clear of a phone's notch and home
// bar); the bars around it, insets included, are the window's.
// Installed as a World service (Camera::Of); the front end sets the window size.

#include "engine/core/Rect.h"
#include "engine/core/Vec3.h"

namespace engine {

class World;

// How far a window's safe area lies inside each of its edges, window pixels.
struct SafeInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
};

class Camera final {
  public:
    static constexpr float kCanvasWidth = 720.f;
    static constexpr float kCanvasHeight = 1280.f;
    static constexpr float kPixelsPerUnit = 100.f;
    static constexpr float kHalfWidthUnits = kCanvasWidth / kPixelsPerUnit / 2;    // 3.6
    static constexpr float kHalfHeightUnits = kCanvasHeight / kPixelsPerUnit / 2;  // 6.4

    Camera() { SetWindowSize(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)); }

    // The world's camera, created on first use.
    static Camera& Of(World& w);

    // Window size in pixels; sizes below 1 are taken as 1. The canvas is letterboxed into the
    // part of the window inside `safe` (insets larger than the window are cut to leave a pixel).
    void SetWindowSize(int width, int height, SafeInsets safe = {});
    int windowWidth() const { return windowW_; }
    int windowHeight() const { return windowH_; }
    // Window pixels per canvas pixel (the same on both axes).
    float scale() const { return scale_; }
    // Where the canvas lands in the window; the rest are the bars.
    const Rect& viewport() const { return viewport_; }
    // The part of the window clear of the insets; the viewport is centred in it.
    const Rect& safeArea() const { return safe_; }

    // A shake of the world's pictures (sprites and particles, not the UI), canvas pixels.
    void SetShake(Vec2 canvasPx) { shake_ = canvasPx; }
    Vec2 shake() const { return shake_; }
    // Where a world point is drawn in the window, shake included.
    Vec2 WorldToWindow(const Vec3& world) const {
        const Vec2 c = WorldToScreen(world);
        return CanvasToWindow({c.x + shake_.x, c.y + shake_.y});
    }

    Vec2 WindowToCanvas(Vec2 windowPx) const {
        return {(windowPx.x - viewport_.x) / scale_, (windowPx.y - viewport_.y) / scale_};
    }
    Vec2 CanvasToWindow(Vec2 canvasPx) const {
        return {canvasPx.x * scale_ + viewport_.x, canvasPx.y * scale_ + viewport_.y};
    }
    // True for points on the canvas, false for points on a bar.
    static constexpr bool IsOnCanvas(Vec2 canvasPx) {
        return canvasPx.x >= 0 && canvasPx.x <= kCanvasWidth && canvasPx.y >= 0 &&
               canvasPx.y <= kCanvasHeight;
    }

    // Canvas pixels <-> world units (z = 0).
    static constexpr Vec3 ScreenToWorld(Vec2 canvasPx) {
        return {(canvasPx.x - kCanvasWidth / 2) / kPixelsPerUnit,
                (kCanvasHeight / 2 - canvasPx.y) / kPixelsPerUnit, 0};
    }
    static constexpr Vec2 WorldToScreen(const Vec3& world) {
        return {world.x * kPixelsPerUnit + kCanvasWidth / 2, kCanvasHeight / 2 - world.y * kPixelsPerUnit};
    }
    Vec3 WindowToWorld(Vec2 windowPx) const { return ScreenToWorld(WindowToCanvas(windowPx)); }

  private:
    int windowW_ = 0, windowH_ = 0;
    float scale_ = 1;
    Rect viewport_{};
    Rect safe_{};
    Vec2 shake_{};
};

}  // namespace engine
