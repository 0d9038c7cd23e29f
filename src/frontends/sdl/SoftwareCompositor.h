#pragma once
// The world layer drawn on the CPU, for SDL's software renderer, whose own
// rotated and scaled copies are far too slow for a busy frame: pictures are
// sampled (nearest texel) with any rotation, scale, mirroring and tint, and
// blended over an opaque ARGB8888 frame that the front end then uploads in
// one piece. A frame's pictures can be queued and drawn by a few threads at
// once, each taking a band of rows; every pixel still sees the pictures in
// their order, so the result does not depend on the number of threads.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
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
    SoftwareCompositor() = default;
    ~SoftwareCompositor();
    SoftwareCompositor(const SoftwareCompositor&) = delete;
    SoftwareCompositor& operator=(const SoftwareCompositor&) = delete;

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

    // --- queued drawing ---
    // The same as Clear and Draw, kept until Render. The page pixels must stay put until then.
    void QueueClear(uint32_t argb);
    void Queue(const PixelView& page, const PixelRect& src, float cx, float cy, float w, float h,
               float clockwiseDegrees, bool flipX, bool flipY, Tint tint);
    // Draws what was queued, in order, and empties the queue.
    void Render();
    // Threads that Render uses, this one included (at least 1).
    void SetThreads(int n);
    int threads() const { return bands_; }

    int width() const { return width_; }
    int height() const { return height_; }
    const uint32_t* pixels() const { return pixels_; }
    int pitch() const { return pitch_; }
    uint32_t Pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * pitch_ + x]; }

  private:
    struct Command {
        PixelView page;
        PixelRect src;
        float cx, cy, w, h, c, s;  // centre, size, cosine and sine of the turn
        bool flipX, flipY, clear;
        Tint tint;
        uint32_t color;  // clear only
    };
    // The command that draws a picture (see Draw).
    static Command Picture(const PixelView& page, const PixelRect& src, float cx, float cy, float w, float h,
                           float clockwiseDegrees, bool flipX, bool flipY, Tint tint);
    void Raster(const Command& cmd, int bandFirst, int bandLast);
    void RenderBand(int band, int bands);
    void Work(int band);
    void StopWorkers();

    std::vector<Command> queue_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    int bands_ = 1;
    uint64_t generation_ = 0;
    int pending_ = 0;
    bool quit_ = false;

    uint32_t* pixels_ = nullptr;
    int pitch_ = 0, width_ = 0, height_ = 0;
    std::vector<uint32_t> own_;
};

}  // namespace engine
