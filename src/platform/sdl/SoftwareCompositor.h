#pragma once
// The world layer drawn on the CPU, for SDL's software renderer, whose own
// rotated and scaled copies are far too slow for a busy frame: pictures are
// sampled (nearest texel) with any rotation, scale, mirroring and tint, and
// blended over an opaque ARGB8888 frame that the front end then uploads in
// one piece.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Straight-alpha ARGB8888 pixels; `pitch` counts pixels.
struct PixelView {
    const uint32_t* pixels = nullptr;
    int pitch = 0;
};

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Multiplies every texel; 255 leaves a channel as it is.
struct Tint {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool identity() const { return (r & g & b & a) == 255; }
};

class SoftwareCompositor final {
  public:
    // Draws into a frame of its own of that size (contents undefined until Clear).
    void Resize(int width, int height);
    // Draws into someone else's pixels (a locked texture) until the next Resize or Target.
    void Target(uint32_t* pixels, int pitch, int width, int height);
    void Clear(uint32_t argb);

    // Draws `src` of `page` centred at (cx, cy) in frame pixels, `w` x `h` pixels large, turned
    // `clockwiseDegrees` on screen (y down), mirrored first when asked. Parts off the frame are
    // cut.
    void Draw(const PixelView& page, const PixelRect& src, float cx, float cy, float w, float h,
              float clockwiseDegrees, bool flipX, bool flipY, Tint tint);

    int width() const { return width_; }
    int height() const { return height_; }
    const uint32_t* pixels() const { return pixels_; }
    int pitch() const { return pitch_; }
    uint32_t Pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * pitch_ + x]; }

  private:
    uint32_t* pixels_ = nullptr;
    int pitch_ = 0, width_ = 0, height_ = 0;
    std::vector<uint32_t> own_;
};

}  // namespace engine
