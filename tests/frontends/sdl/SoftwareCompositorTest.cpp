/*
 * Checks the drawing of scaled, turned, mirrored and tinted pictures into a 32-bit frame by
 * reading single pixels back. The small tests share a fixture page and a black 6 x 6 frame. The
 * larger ones build the same frame in two ways, a wide draw against single-texel draws and queued
 * against immediate drawing, and ask for equal pixels. Immediate draws can be read back at once,
 * queued ones after Render. The last test lets the compositor draw into the caller's memory.
 */
#include "frontends/sdl/SoftwareCompositor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace engine;

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;

// A 2 x 2 picture (red green / blue white) at (1, 1) of a 4-wide page, so that the source
// offset and pitch take part.
class SoftwareCompositorTest : public ::testing::Test {
  protected:
    // The filler colour is none of the four texel colours, so a read with a wrong offset or pitch
    // shows up as a mismatch.
    SoftwareCompositorTest() : page(4 * 3, 0xFF123456u) {
        page[1 * 4 + 1] = kRed;
        page[1 * 4 + 2] = kGreen;
        page[2 * 4 + 1] = kBlue;
        page[2 * 4 + 2] = kWhite;
        c.Resize(6, 6);
        c.Clear(kBlack);
    }
    // cx and cy are the centre of the picture, not its corner: centre 3 with size 2 covers 2 to 4,
    // which is pixels 2 and 3.
    void Draw(float cx, float cy, float w, float h, float degrees = 0, bool fx = false, bool fy = false,
              Tint t = {}) {
        c.Draw({page.data(), 4}, {1, 1, 2, 2}, cx, cy, w, h, degrees, fx, fy, t);
    }
    std::vector<uint32_t> page;
    SoftwareCompositor c;
};

TEST_F(SoftwareCompositorTest, CopiesTexelsOneToOne) {
    Draw(3, 3, 2, 2);
    EXPECT_EQ(c.Pixel(2, 2), kRed);
    EXPECT_EQ(c.Pixel(3, 2), kGreen);
    EXPECT_EQ(c.Pixel(2, 3), kBlue);
    EXPECT_EQ(c.Pixel(3, 3), kWhite);
    EXPECT_EQ(c.Pixel(1, 2), kBlack);
    EXPECT_EQ(c.Pixel(4, 3), kBlack);
    EXPECT_EQ(c.Pixel(2, 4), kBlack);
}

TEST_F(SoftwareCompositorTest, ScalesTurnsAndMirrors) {
    struct Case {
        float degrees;
        bool flipX, flipY;
        uint32_t topLeft, topRight, bottomLeft, bottomRight;
    };
    // A clockwise quarter turn brings the bottom left texel (blue) to the top left. The last case
    // tells the order of the two steps: turning before mirroring would put red at the top left
    // instead of white.
    const Case cases[] = {
        {90, false, false, kBlue, kRed, kWhite, kGreen},  // clockwise on screen
        {-90, false, false, kGreen, kWhite, kRed, kBlue}, {180, false, false, kWhite, kBlue, kGreen, kRed},
        {0, true, false, kGreen, kRed, kWhite, kBlue},    {0, false, true, kBlue, kWhite, kRed, kGreen},
        {90, true, false, kWhite, kGreen, kBlue, kRed},  // mirrored first, then turned
    };
    for (const Case& k : cases) {
        c.Clear(kBlack);
        // Centre 3 and size 4 cover pixels 1 to 4, so pixels 0 and 5 must keep the clear colour.
        Draw(3, 3, 4, 4, k.degrees, k.flipX, k.flipY);  // twice the size: 2 x 2 frame pixels per texel
        EXPECT_EQ(c.Pixel(1, 1), k.topLeft) << k.degrees << " " << k.flipX << k.flipY;
        EXPECT_EQ(c.Pixel(2, 2), k.topLeft) << k.degrees;
        EXPECT_EQ(c.Pixel(4, 1), k.topRight) << k.degrees;
        EXPECT_EQ(c.Pixel(1, 4), k.bottomLeft) << k.degrees;
        EXPECT_EQ(c.Pixel(4, 4), k.bottomRight) << k.degrees;
        EXPECT_EQ(c.Pixel(0, 0), kBlack) << k.degrees;
        EXPECT_EQ(c.Pixel(5, 5), kBlack) << k.degrees;
    }
}

TEST_F(SoftwareCompositorTest, BlendsByAlphaAndTint) {
    page[1 * 4 + 1] = 0x80FFFFFFu;  // half-transparent white over black
    page[1 * 4 + 2] = 0x00FF0000u;  // fully transparent
    Draw(3, 3, 2, 2);
    const uint32_t half = c.Pixel(2, 2);
    EXPECT_EQ(half >> 24, 0xFFu);
    // 255 * 128 / 255 = 128 over black; the tolerance of 1 leaves the rounding of the blend open.
    EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), 128, 1);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 128, 1);
    EXPECT_EQ(c.Pixel(3, 2), kBlack);

    c.Clear(kBlack);
    Draw(3, 3, 2, 2, 0, false, false, Tint{255, 0, 255, 255});  // no green
    EXPECT_EQ(c.Pixel(3, 3), 0xFFFF00FFu);
    // This texel was made fully transparent above, so it leaves the frame as it was under a tint
    // too.
    EXPECT_EQ(c.Pixel(3, 2), kBlack);

    c.Clear(kBlack);
    Draw(3, 3, 2, 2, 0, false, false, Tint{255, 255, 255, 0});  // invisible
    EXPECT_EQ(c.Pixel(3, 3), kBlack);
}

TEST_F(SoftwareCompositorTest, WideSpansMatchTheSinglePixelPath) {
    // Spans long enough for the four-pixel path, against the same picture drawn pixel by pixel.
    std::vector<uint32_t> wide(64 * 2);
    // The factor 37 is odd, so the 128 texels have 128 different alphas, among them 0 (i = 0) and
    // 255 (i = 83).
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i] =
            (static_cast<uint32_t>(i * 37 % 256) << 24) | static_cast<uint32_t>(i * 2654435761u & 0xFFFFFF);
    SoftwareCompositor fast, slow;
    fast.Resize(70, 4);
    slow.Resize(70, 4);
    fast.Clear(0xFF336699u);
    slow.Clear(0xFF336699u);
    // Centre 35 and width 64 cover columns 3 to 66, rows 1 and 2. Texel (x, y) therefore lands on
    // pixel (3 + x, 1 + y), whose centre is the 3.5 + x, 1.5 + y used for the slow draws.
    fast.Draw({wide.data(), 64}, {0, 0, 64, 2}, 35, 2, 64, 2, 0, false, false, {});
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 2; ++y)
            slow.Draw({wide.data(), 64}, {x, y, 1, 1}, 3.5f + x, 1.5f + y, 1, 1, 0, false, false, {});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 70; ++x) ASSERT_EQ(fast.Pixel(x, y), slow.Pixel(x, y)) << x << "," << y;
}

TEST_F(SoftwareCompositorTest, QueuedFramesMatchImmediateDrawingWithAnyNumberOfThreads) {
    // Overlapping, turned, tinted pictures across band borders: the order per pixel must hold.
    std::vector<uint32_t> art(16 * 16);
    for (size_t i = 0; i < art.size(); ++i)
        art[i] =
            (static_cast<uint32_t>((i * 53) % 256) << 24) | static_cast<uint32_t>(i * 2246822519u & 0xFFFFFF);
    struct Shot {
        float x, y, size, degrees;
        Tint tint;
    };
    std::vector<Shot> shots;
    // Sizes run from 6 to 34 and centres reach the frame's edge (the first is at 0, 0), so
    // clipping takes part. Every third picture is drawn at about half strength, which makes the
    // result depend on the drawing order.
    for (int i = 0; i < 60; ++i)
        shots.push_back(
            {static_cast<float>((i * 37) % 90), static_cast<float>((i * 53) % 70),
             6.f + static_cast<float>(i % 5) * 7.f, static_cast<float>((i * 29) % 360),
             Tint{255, static_cast<uint8_t>(255 - i), 255, static_cast<uint8_t>(i % 3 ? 255 : 128)}});
    SoftwareCompositor reference;
    reference.Resize(90, 70);
    reference.Clear(0xFF204060u);
    for (const Shot& k : shots)
        reference.Draw({art.data(), 16}, {0, 0, 16, 16}, k.x, k.y, k.size, k.size, k.degrees, false, false,
                       k.tint);
    // The 70 rows divide evenly by neither 3 nor 4.
    for (int threads : {1, 3, 4}) {
        SoftwareCompositor q;
        q.SetThreads(threads);
        EXPECT_EQ(q.threads(), threads);
        q.Resize(90, 70);
        for (int frame = 0; frame < 2; ++frame) {  // the workers serve more than one frame
            // Without this clear the second frame would blend over the first and no longer match
            // the reference.
            q.QueueClear(0xFF204060u);
            for (const Shot& k : shots)
                q.Queue({art.data(), 16}, {0, 0, 16, 16}, k.x, k.y, k.size, k.size, k.degrees, false, false,
                        k.tint);
            q.Render();
            for (int y = 0; y < 70; ++y)
                for (int x = 0; x < 90; ++x)
                    ASSERT_EQ(q.Pixel(x, y), reference.Pixel(x, y))
                        << threads << " threads at " << x << "," << y;
        }
    }
}

TEST_F(SoftwareCompositorTest, NeverWritesOutsideItsTarget) {
    // A 4 x 4 target inside a larger buffer: the guard pixels around it must stay untouched.
    constexpr uint32_t kGuard = 0xDEADBEEFu;
    std::vector<uint32_t> buffer(8 * 8, kGuard);
    SoftwareCompositor t;
    // The target starts at (2, 2) of the buffer and keeps the buffer's pitch of 8, so it covers
    // columns and rows 2 to 5.
    t.Target(buffer.data() + 2 * 8 + 2, 8, 4, 4);
    t.Clear(kBlack);
    // Two corners, then a centre one pixel beyond each edge: a 3 x 3 picture at x = -1 spans -2.5
    // to 0.5 and so straddles the border.
    const float spots[][2] = {{0, 0}, {4, 4}, {-1, 2}, {5, 2}, {2, -1}, {2, 5}};
    for (auto [x, y] : spots)
        for (float deg : {0.f, 30.f, 90.f})
            t.Draw({page.data(), 4}, {1, 1, 2, 2}, x, y, 3.f, 3.f, deg, false, false, {});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            if (!inside) {
                EXPECT_EQ(buffer[y * 8 + x], kGuard) << x << "," << y;
            }
        }
    // A Draw that did nothing at all would pass the guard check above, hence this one.
    EXPECT_NE(t.Pixel(0, 0), kBlack);  // the corner sprite did land
}

}  // namespace
