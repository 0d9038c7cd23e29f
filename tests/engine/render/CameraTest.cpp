/*
 * Checks how the camera converts between window pixels, a canvas of 720 x 1280 and the world,
 * where 100 canvas units make one world unit. SetWindowSize fixes the scale and the viewport, and
 * the window conversions depend on both. The conversions between canvas and world are static and
 * need no window. Most checks compare with values worked out by hand, then convert back to see
 * that the point returns.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"

using namespace engine;

namespace {

void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// The scale is the smaller of width / 720 and height / 1280. For 1920 x 1080 that is 0.84375, from
// the height: the canvas becomes 607.5 wide and the spare 1312.5 is split into two bars of 656.25.
TEST(CameraTest, LetterboxKeepsTheCanvasWholeAndCentred) {
    struct Row {
        int w, h;
        float scale;
        Rect viewport;
    } rows[] = {
        {720, 1280, 1.f, {0, 0, 720, 1280}},
        {1080, 1920, 1.5f, {0, 0, 1080, 1920}},
        // Wide window: bars left and right.
        {1920, 1080, 1080.f / 1280.f, {(1920 - 607.5f) / 2, 0, 607.5f, 1080}},
        // Tall window: bars above and below.
        {1080, 2400, 1.5f, {0, (2400 - 1920) / 2.f, 1080, 1920}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.w << "x" << r.h);
        Camera cam;
        cam.SetWindowSize(r.w, r.h);
        EXPECT_NEAR(cam.scale(), r.scale, 1e-5);
        EXPECT_NEAR(cam.viewport().x, r.viewport.x, 1e-3);
        EXPECT_NEAR(cam.viewport().y, r.viewport.y, 1e-3);
        EXPECT_NEAR(cam.viewport().width, r.viewport.width, 1e-3);
        EXPECT_NEAR(cam.viewport().height, r.viewport.height, 1e-3);
        // The canvas corners land on the viewport corners, and back.
        ExpectNear(cam.CanvasToWindow({0, 0}), {r.viewport.x, r.viewport.y});
        ExpectNear(cam.CanvasToWindow({720, 1280}), {r.viewport.xMax(), r.viewport.yMax()});
        // The last point is off the canvas: the mapping must run on past the edges without
        // clamping, or it would not come back.
        for (Vec2 p : {Vec2{0, 0}, Vec2{123.5f, 987.25f}, Vec2{720, 1280}, Vec2{-40, 1300}})
            ExpectNear(cam.WindowToCanvas(cam.CanvasToWindow(p)), p);
    }
}

TEST(CameraTest, SafeAreaHoldsTheCanvasAndTheBarsKeepTheWindow) {
    struct Row {
        const char* what;
        int w, h;
        // In pixels, in the order top, right, bottom, left.
        SafeInsets safe;
        float scale;
        Rect viewport;
    } rows[] = {
        // A 360 x 800 phone at 2 pixels per point with a notch (48) and a home bar (34).
        {"notch and home bar", 720, 1600, {96, 0, 68, 0}, 1.f, {0, 96 + (1436 - 1280) / 2.f, 720, 1280}},
        // Short after the insets: the canvas shrinks to the safe height, centred across.
        {"short", 720, 1280, {100, 0, 60, 0}, 1120.f / 1280.f, {(720 - 630) / 2.f, 100, 630, 1120}},
        {"sides", 1000, 1280, {0, 40, 0, 200}, 1.f, {200 + (760 - 720) / 2.f, 0, 720, 1280}},
        // Insets past the window leave a pixel, never a negative size.
        {"too big", 720, 1280, {2000, 0, 2000, 0}, 1.f / 1280.f, {(720 - 0.5625f) / 2.f, 1279, 0.5625f, 1}},
    };
    // The fit is made inside what the insets leave. In the first row 1600 - 96 - 68 = 1436 high;
    // the width limits the scale to 1, so 156 is spare and the viewport starts at 96 + 78 = 174.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Camera cam;
        cam.SetWindowSize(r.w, r.h, r.safe);
        EXPECT_NEAR(cam.scale(), r.scale, 1e-5);
        EXPECT_NEAR(cam.viewport().x, r.viewport.x, 1e-3);
        EXPECT_NEAR(cam.viewport().y, r.viewport.y, 1e-3);
        EXPECT_NEAR(cam.viewport().width, r.viewport.width, 1e-3);
        EXPECT_NEAR(cam.viewport().height, r.viewport.height, 1e-3);
        // The slack of 1e-3 only absorbs float rounding at the edges.
        EXPECT_GE(cam.viewport().x, cam.safeArea().x - 1e-3f);
        EXPECT_GE(cam.viewport().y, cam.safeArea().y - 1e-3f);
        EXPECT_LE(cam.viewport().xMax(), cam.safeArea().xMax() + 1e-3f);
        EXPECT_LE(cam.viewport().yMax(), cam.safeArea().yMax() + 1e-3f);
        // Insets narrow the safe area, but the reported window size stays whole.
        EXPECT_EQ(cam.windowWidth(), r.w);
        EXPECT_EQ(cam.windowHeight(), r.h);
        for (Vec2 p : {Vec2{0, 0}, Vec2{360, 640}, Vec2{720, 1280}})
            ExpectNear(cam.WindowToCanvas(cam.CanvasToWindow(p)), p);
    }
    // Back to no insets: the whole window again.
    Camera cam;
    cam.SetWindowSize(720, 1600, {96, 0, 68, 0});
    // Leaving the insets out must drop the earlier ones: the canvas is then centred at (1600 -
    // 1280) / 2 = 160 and not at 174.
    cam.SetWindowSize(720, 1600);
    EXPECT_EQ(cam.safeArea(), (Rect{0, 0, 720, 1600}));
    EXPECT_NEAR(cam.viewport().y, 160, 1e-3);
}

TEST(CameraTest, PointOnABarIsOffTheCanvas) {
    Camera cam;
    cam.SetWindowSize(1920, 1080);
    // The left bar is 656.25 wide, so x 10 gives (10 - 656.25) / 0.84375, about -766 on the
    // canvas.
    const Vec2 leftBar = cam.WindowToCanvas({10, 540});
    EXPECT_LT(leftBar.x, 0);
    EXPECT_FALSE(Camera::IsOnCanvas(leftBar));
    EXPECT_TRUE(Camera::IsOnCanvas(cam.WindowToCanvas({960, 540})));
    ExpectNear(cam.WindowToCanvas({960, 540}), {360, 640});
}

// World x is (canvas x - 360) / 100 and world y is (640 - canvas y) / 100, since y points down on
// the canvas and up in the world. Canvas (460, 240) thus gives (1, 4).
TEST(CameraTest, CanvasMapsToTheWorldViewAndBack) {
    struct Row {
        Vec2 canvas;
        Vec3 world;
    } rows[] = {
        {{360, 640}, {0, 0, 0}},
        {{0, 0}, {-3.6f, 6.4f, 0}},
        {{720, 1280}, {3.6f, -6.4f, 0}},
        {{460, 240}, {1, 4, 0}},
    };
    for (const Row& r : rows) {
        const Vec3 w = Camera::ScreenToWorld(r.canvas);
        EXPECT_NEAR(w.x, r.world.x, 1e-5);
        EXPECT_NEAR(w.y, r.world.y, 1e-5);
        ExpectNear(Camera::WorldToScreen(w), r.canvas);
    }
    Camera cam;
    // At scale 2 the window's top right corner is canvas (720, 0), so this checks both conversions
    // chained.
    cam.SetWindowSize(1440, 2560);
    const Vec3 w = cam.WindowToWorld({1440, 0});
    EXPECT_NEAR(w.x, 3.6f, 1e-5);
    EXPECT_NEAR(w.y, 6.4f, 1e-5);
}

TEST(CameraTest, DegenerateWindowSizeDoesNotDivideByZero) {
    Camera cam;
    // A zero or negative size is raised to at least one pixel, which keeps the scale above zero
    // for the division in WindowToCanvas.
    cam.SetWindowSize(0, -5);
    EXPECT_EQ(cam.windowWidth(), 1);
    EXPECT_GT(cam.scale(), 0);
    const Vec2 p = cam.WindowToCanvas({0, 0});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

}  // namespace
