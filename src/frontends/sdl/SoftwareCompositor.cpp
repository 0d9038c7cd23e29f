/*
 * Draws pictures row by row into a pixel buffer that is either its own or lent through Target.
 * Draw rasters at once, while Queue and QueueClear store commands that Render replays, split into
 * bands of rows between the caller and the worker threads. Raster works out which pixels of a row
 * a turned picture covers, and Fill samples and blends them. The queue, the target and the band
 * count are read by the workers without a lock, so they must not change while Render runs.
 */
#include "frontends/sdl/SoftwareCompositor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <numbers>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Source over an opaque destination; both ARGB, the source with straight alpha. Branch-free: an
// alpha of 255 gives the source and 0 the destination exactly.
inline uint32_t Blend(uint32_t s, uint32_t d) {
    uint32_t a = s >> 24;
    // Stretching 255 to 256 lets the blend divide by a shift: 127 stays 127, 128 becomes 129.
    a += a >> 7;  // 0..256
    const uint32_t ia = 256 - a;
    // Red and blue share one multiplication. The two weights add up to 256, so a channel's sum is
    // at most 255 * 256 = 65280 and cannot carry into its neighbour.
    const uint32_t rb = (((s & 0xFF00FFu) * a + (d & 0xFF00FFu) * ia) >> 8) & 0xFF00FFu;
    const uint32_t g = (((s & 0x00FF00u) * a + (d & 0x00FF00u) * ia) >> 8) & 0x00FF00u;
    return 0xFF000000u | rb | g;
}

inline uint32_t Mul(uint32_t c, uint32_t k) {
    // Rounds to the nearest value, and a factor of 255 returns c unchanged: 200 * 128 gives 25727
    // / 255 = 100.
    return (c * k + 127) / 255;
}

inline uint32_t Tinted(uint32_t s, const Tint& t) {
    return Mul(s >> 24, t.a) << 24 | Mul((s >> 16) & 0xFF, t.r) << 16 | Mul((s >> 8) & 0xFF, t.g) << 8 |
           Mul(s & 0xFF, t.b);
}

// Smallest integer >= v (v well inside the int range); cheaper than std::ceil's library call.
inline int Ceil(float v) {
    // The cast cuts towards zero, so negative values are already rounded up (-0.5 gives 0) and
    // just positive fractions need the extra 1.
    const int i = static_cast<int>(v);
    return i + (static_cast<float>(i) < v ? 1 : 0);
}

// The first and last pixel x whose centre x + 0.5 lies in [lo, hi).
inline void CentresIn(float lo, float hi, int& first, int& last) {
    // Narrows the range passed in, so that calls can be chained to intersect spans. For [2.5, 5.5)
    // the pixels are 2 to 4: centre 5.5 is left to a picture that starts there, and two pictures
    // sharing an edge do not both draw it.
    first = std::max(first, Ceil(lo - 0.5f));
    last = std::min(last, Ceil(hi - 0.5f) - 1);
}

// One run of pixels in a frame row with the texel walk that feeds it. The coordinates are relative
// to base, so maxU and maxV keep the reads inside the source rectangle and off its neighbours on
// the page.
struct Span {
    uint32_t* out;
    const uint32_t* base;  // the source rectangle's first texel
    int pitch, count, maxU, maxV;
    int32_t fu, fv, fdu, fdv;  // 16.16 texel coordinates and steps
};

#ifdef __SSE2__
// Four pixels at once: optionally tinted (channels times tint/256), then blended like Blend.
template <bool kPlain>
inline void Blend4(__m128i s, uint32_t* dst, __m128i tint) {
    const __m128i zero = _mm_setzero_si128();
    // Sprites are mostly fully clear or fully opaque texels: skip the arithmetic for those runs.
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i alpha = _mm_and_si128(s, alphaBits);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) return;
    // The straight copy is for untinted pictures alone, since a tint can change the colour or the
    // alpha of an opaque texel.
    if constexpr (kPlain) {
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBits)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), s);
            return;
        }
    }
    const __m128i full = _mm_set1_epi16(256);
    __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    if constexpr (!kPlain) {
        sLo = _mm_srli_epi16(_mm_mullo_epi16(sLo, tint), 8);
        sHi = _mm_srli_epi16(_mm_mullo_epi16(sHi, tint), 8);
    }
    // Copies each pixel's alpha, the fourth 16-bit lane, over all four of its lanes. This comes
    // after tinting, so the tint's alpha takes part in the blend.
    __m128i aLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sLo, 0xFF), 0xFF);
    __m128i aHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sHi, 0xFF), 0xFF);
    aLo = _mm_add_epi16(aLo, _mm_srli_epi16(aLo, 7));
    aHi = _mm_add_epi16(aHi, _mm_srli_epi16(aHi, 7));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
    // The sums reach at most 65280, which fits an unsigned 16-bit lane, hence the logical shift
    // and not an arithmetic one.
    const __m128i rLo = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(sLo, aLo), _mm_mullo_epi16(dLo, _mm_sub_epi16(full, aLo))), 8);
    const __m128i rHi = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(sHi, aHi), _mm_mullo_epi16(dHi, _mm_sub_epi16(full, aHi))), 8);
    const __m128i r = _mm_or_si128(_mm_packus_epi16(rLo, rHi), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), r);
}
#endif

template <bool kPlain>
void Fill(const Span& sp, const Tint& tint) {
    int32_t fu = sp.fu, fv = sp.fv;
    int i = 0;
#ifdef __SSE2__
    // Stretches 255 to 256, so that the shift by 8 in Blend4 leaves such a channel as it is. The
    // lanes run blue, green, red, alpha because a little-endian ARGB pixel stores blue first.
    auto wide = [](uint8_t k) { return static_cast<short>(k + (k >> 7)); };
    const __m128i tint16 = _mm_setr_epi16(wide(tint.b), wide(tint.g), wide(tint.r), wide(tint.a),
                                          wide(tint.b), wide(tint.g), wide(tint.r), wide(tint.a));
    const int32_t lastU = (fu >> 16) + sp.count - 1;
    // How far the true coordinate strays from one texel per pixel by the end of the run, in 16.16
    // units. A step of 65600 over 500 pixels strays 64 * 500 = 32000, just under half a texel
    // (32768). Mirrored runs step backwards and fail this test.
    const int64_t drift = static_cast<int64_t>(std::abs(sp.fdu - 65536)) * sp.count;
    if (sp.fdv == 0 && drift < 32768 && fu >= 0 && lastU <= sp.maxU) {
        // Unturned at (within half a texel of) the atlas's own scale: the texels lie side by side.
        const uint32_t* row =
            sp.base + static_cast<std::ptrdiff_t>(std::clamp(fv >> 16, 0, sp.maxV)) * sp.pitch + (fu >> 16);
        for (; i + 4 <= sp.count; i += 4)
            Blend4<kPlain>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)), sp.out + i, tint16);
        // Moves the coordinate on to where the loop for the remaining pixels starts; fv needs no
        // such step as fdv is 0 here.
        fu += i * sp.fdu;
    } else {
        const uint32_t maxU = static_cast<uint32_t>(sp.maxU), maxV = static_cast<uint32_t>(sp.maxV);
        const uint32_t pitch = static_cast<uint32_t>(sp.pitch);
        for (; i + 4 <= sp.count; i += 4) {
            uint32_t t[4];
            for (int k = 0; k < 4; ++k, fu += sp.fdu, fv += sp.fdv) {
                // Rounding may put a coordinate a hair outside the picture: clamp.
                const uint32_t tu = std::min(static_cast<uint32_t>(std::max(fu, 0)) >> 16, maxU);
                const uint32_t tv = std::min(static_cast<uint32_t>(std::max(fv, 0)) >> 16, maxV);
                t[k] = sp.base[tv * pitch + tu];
            }
            Blend4<kPlain>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t)), sp.out + i, tint16);
        }
    }
#endif
    // Takes the up to three pixels left over from the groups of four, or the whole run when there
    // is no SSE2.
    for (; i < sp.count; ++i, fu += sp.fdu, fv += sp.fdv) {
        const int tu = std::clamp(fu >> 16, 0, sp.maxU), tv = std::clamp(fv >> 16, 0, sp.maxV);
        uint32_t t = sp.base[static_cast<std::ptrdiff_t>(tv) * sp.pitch + tu];
        if constexpr (!kPlain) t = Tinted(t, tint);
        sp.out[i] = Blend(t, sp.out[i]);
    }
}

}  // namespace

void SoftwareCompositor::Resize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    own_.resize(static_cast<std::size_t>(width) * height);
    Target(own_.data(), width, width, height);
}

void SoftwareCompositor::Target(uint32_t* pixels, int pitch, int width, int height) {
    pixels_ = pixels;
    pitch_ = pitch;
    // A null buffer counts as an empty frame, which makes Clear and Raster do nothing.
    width_ = pixels ? std::max(0, width) : 0;
    height_ = pixels ? std::max(0, height) : 0;
}

void SoftwareCompositor::Clear(uint32_t argb) {
    for (int y = 0; y < height_; ++y) {
        // Rows are filled one by one because a borrowed buffer's pitch may exceed its width. The
        // alpha is forced to 255, as Blend expects an opaque destination.
        uint32_t* row = pixels_ + static_cast<std::size_t>(y) * pitch_;
        std::fill(row, row + width_, argb | 0xFF000000u);
    }
}

SoftwareCompositor::~SoftwareCompositor() {
    // A std::thread that is still joinable when destroyed ends the program, so the workers are
    // joined first.
    StopWorkers();
}

namespace {
void SinCos(float clockwiseDegrees, float& c, float& s) {
    c = 1;
    s = 0;
    // An angle of zero gives exactly 1 and 0, which leads Raster to its cheaper unturned path.
    if (clockwiseDegrees != 0) {
        const float rad = clockwiseDegrees * std::numbers::pi_v<float> / 180.f;
        c = std::cos(rad);
        s = std::sin(rad);
    }
}
}  // namespace

SoftwareCompositor::Command SoftwareCompositor::Picture(const PixelView& page, const PixelRect& src, float cx,
                                                        float cy, float w, float h, float clockwiseDegrees,
                                                        bool flipX, bool flipY, Tint tint) {
    // The values follow the order of Command's members; 1 and 0 are the cosine and sine until
    // SinCos sets them.
    Command cmd{page, src, cx, cy, w, h, 1, 0, flipX, flipY, false, tint, 0};
    SinCos(clockwiseDegrees, cmd.c, cmd.s);
    return cmd;
}

void SoftwareCompositor::Draw(const PixelView& page, const PixelRect& src, float cx, float cy, float w,
                              float h, float clockwiseDegrees, bool flipX, bool flipY, Tint tint) {
    Raster(Picture(page, src, cx, cy, w, h, clockwiseDegrees, flipX, flipY, tint), 0, height_ - 1);
}

void SoftwareCompositor::QueueClear(uint32_t argb) {
    Command cmd{};
    cmd.clear = true;
    cmd.color = argb | 0xFF000000u;
    queue_.push_back(cmd);
}

void SoftwareCompositor::Queue(const PixelView& page, const PixelRect& src, float cx, float cy, float w,
                               float h, float clockwiseDegrees, bool flipX, bool flipY, Tint tint) {
    queue_.push_back(Picture(page, src, cx, cy, w, h, clockwiseDegrees, flipX, flipY, tint));
}

void SoftwareCompositor::RenderBand(int band, int bands) {
    // Neighbouring bands meet without gap or overlap, so threads never write the same row: 10 rows
    // in 3 bands give 0 to 2, 3 to 5 and 6 to 9. The 64-bit product cannot overflow.
    const int first = static_cast<int>(static_cast<int64_t>(height_) * band / bands);
    const int last = static_cast<int>(static_cast<int64_t>(height_) * (band + 1) / bands) - 1;
    if (first > last) return;
    for (const Command& cmd : queue_) {
        if (cmd.clear) {
            for (int y = first; y <= last; ++y) {
                uint32_t* row = pixels_ + static_cast<std::size_t>(y) * pitch_;
                std::fill(row, row + width_, cmd.color);
            }
        } else {
            Raster(cmd, first, last);
        }
    }
}

void SoftwareCompositor::Render() {
    const int bands = threads();
    // A short queue is drawn by the calling thread alone, which saves waking the workers and
    // waiting for them.
    if (bands == 1 || queue_.size() < 16) {
        RenderBand(0, 1);
    } else {
        {
            std::lock_guard lock(mutex_);
            ++generation_;
            pending_ = bands - 1;
        }
        wake_.notify_all();
        RenderBand(0, bands);
        std::unique_lock lock(mutex_);
        // The workers read queue_ without the lock, so it may be emptied only after they have
        // counted pending_ down to zero.
        finished_.wait(lock, [&] { return pending_ == 0; });
    }
    queue_.clear();
}

void SoftwareCompositor::Work(int band) {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
            if (quit_) return;
            seen = generation_;
        }
        RenderBand(band, threads());
        {
            std::lock_guard lock(mutex_);
            if (--pending_ == 0) finished_.notify_one();
        }
    }
}

void SoftwareCompositor::SetThreads(int n) {
    n = std::clamp(n, 1, 16);
    if (n == threads()) return;
    StopWorkers();
    // StopWorkers leaves quit_ set, and new workers would return at once. No worker is running
    // here, so quit_ and bands_ can be written without the lock, but both must be set before the
    // first thread starts.
    quit_ = false;
    bands_ = n;
    workers_.reserve(static_cast<std::size_t>(n - 1));
    // Band 0 belongs to the thread that calls Render, so n threads need n - 1 workers.
    for (int band = 1; band < n; ++band) workers_.emplace_back([this, band] { Work(band); });
}

void SoftwareCompositor::StopWorkers() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so that a worker cannot test its condition and then sleep through
        // the notification. A worker busy with a band finishes it before it sees the flag.
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
    bands_ = 1;
}

void SoftwareCompositor::Raster(const Command& cmd, int bandFirst, int bandLast) {
    const PixelView& page = cmd.page;
    const PixelRect& src = cmd.src;
    const float cx = cmd.cx, cy = cmd.cy, w = cmd.w, h = cmd.h, c = cmd.c, s = cmd.s;
    const bool flipX = cmd.flipX, flipY = cmd.flipY;
    const Tint tint = cmd.tint;
    // Written as !(w > 0) so that a NaN size is turned away as well.
    if (!page.pixels || src.w <= 0 || src.h <= 0 || !(w > 0) || !(h > 0) || tint.a == 0) return;
    const float hw = w / 2, hh = h / 2;

    // Bounds of the turned rectangle.
    const float ey = std::fabs(s) * hw + std::fabs(c) * hh;
    int y0 = std::max(0, bandFirst), y1 = std::min(height_ - 1, bandLast);
    CentresIn(cy - ey, cy + ey, y0, y1);
    if (y0 > y1 || width_ <= 0) return;

    // Frame pixel centre p -> picture: local = R^T (p - centre), texel = (local + half) * src / size.
    // Along a row both local coordinates are linear in x, and so are the ends of the span inside
    // the picture along y: everything per row is a few additions.
    const float su = static_cast<float>(src.w) / w, sv = static_cast<float>(src.h) / h;
    constexpr float kFixed = 65536.f;
    Span sp;
    sp.base = page.pixels + static_cast<std::ptrdiff_t>(src.y) * page.pitch + src.x;
    sp.pitch = page.pitch;
    sp.maxU = src.w - 1;
    sp.maxV = src.h - 1;
    float du = c * su, dv = -s * sv;
    if (flipX) du = -du;
    if (flipY) dv = -dv;
    sp.fdu = static_cast<int32_t>(du * kFixed);
    sp.fdv = static_cast<int32_t>(dv * kFixed);
    const bool plain = tint.identity();
    constexpr float kFlat = 1e-6f;

    const bool flatC = std::fabs(c) <= kFlat, flatS = std::fabs(s) <= kFlat;
    // With a sine or cosine near zero the division would blow up, so those cases get their own
    // branches below. invS carries the minus sign of the sine in ly.
    const float invC = flatC ? 0.f : 1.f / c, invS = flatS ? 0.f : -1.f / s;
    // Unturned (or half-turned): the span is the same on every row.
    int spanFirst = 0, spanLast = width_ - 1;
    if (flatS) CentresIn(cx - hw, cx + hw, spanFirst, spanLast);
    for (int y = y0; y <= y1; ++y) {
        const float dy = static_cast<float>(y) + 0.5f - cy;
        // lx(x) = c * (x + 0.5 - cx) + s * dy;  ly(x) = -s * (x + 0.5 - cx) + c * dy.
        const float lxRow = s * dy, lyRow = c * dy;
        int first = spanFirst, last = spanLast;
        if (flatS) {
            if (lyRow < -hh || lyRow >= hh) continue;
        } else if (flatC) {
            if (lxRow < -hw || lxRow >= hw) continue;
            float a = cx + (-hh - lyRow) * invS, b = cx + (hh - lyRow) * invS;
            if (a > b) std::swap(a, b);
            CentresIn(a, b, first, last);
        } else {
            // Solves -hw <= lx < hw for x, then the same for ly and hh; the pixels inside both
            // ranges are drawn. A negative factor turns the ends round, hence the swaps.
            float a = cx + (-hw - lxRow) * invC, b = cx + (hw - lxRow) * invC;
            if (a > b) std::swap(a, b);
            CentresIn(a, b, first, last);
            a = cx + (-hh - lyRow) * invS;
            b = cx + (hh - lyRow) * invS;
            if (a > b) std::swap(a, b);
            CentresIn(a, b, first, last);
        }
        if (first > last) continue;

        const float dx = static_cast<float>(first) + 0.5f - cx;
        // Each row starts afresh from its own y, not from the row before, so rounding does not
        // build up and a row comes out the same in whichever band it falls.
        float u = (c * dx + lxRow + hw) * su, v = (-s * dx + lyRow + hh) * sv;
        // Mirroring reflects the starting point; the steps were negated above to match.
        if (flipX) u = static_cast<float>(src.w) - u;
        if (flipY) v = static_cast<float>(src.h) - v;
        sp.out = pixels_ + static_cast<std::size_t>(y) * pitch_ + first;
        sp.count = last - first + 1;
        sp.fu = static_cast<int32_t>(u * kFixed);
        sp.fv = static_cast<int32_t>(v * kFixed);
        // Chosen once per row, which keeps the tint test out of the pixel loop.
        if (plain)
            Fill<true>(sp, tint);
        else
            Fill<false>(sp, tint);
    }
}

}  // namespace engine
