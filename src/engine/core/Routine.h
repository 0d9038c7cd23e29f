#pragma once
// Resumable routines as C++20 coroutines.
//
//   Routine Blink(Image* img) {
//       for (int i = 0; i < 3; ++i) { img->SetEnabled(false); co_await WaitSeconds(0.3f); ... }
//   }
//   StartRoutine(Blink(img));                      // on a Component
//   co_await Blink(img);                            // inside another routine: waits for it
//
// Waits: WaitSeconds (game time, stands still at time scale 0), WaitRealtime,
// WaitUntil(predicate, checked once a frame), NextFrame. A routine belongs to
// the component that started it and stops when that component's object is
// deactivated or destroyed, or when it is stopped. Frames come from a pool.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine {

class World;

namespace detail {
void* AllocateFrame(std::size_t size);
void FreeFrame(void* p, std::size_t size) noexcept;
}  // namespace detail

enum class WaitKind : uint8_t { None, GameTime, RealTime, Until, Frame };

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        // Root of the chain of nested routines; the root tracks the innermost one.
        Handle root{};
        Handle leaf{};
        Handle parent{};
        // Wait state of this frame.
        WaitKind wait = WaitKind::None;
        double wakeAt = 0;
        uint64_t frame = 0;
        bool (*pred)(void*) = nullptr;
        void* predCtx = nullptr;
        // Root only: the world whose scheduler runs the chain (set as it starts), and the time its
        // last timed wait was due, so that chained waits add up exactly whatever the frame rate.
        World* world = nullptr;
        double lastDue = -1;
        uint64_t lastDueFrame = ~uint64_t{0};

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                auto& p = h.promise();
                if (p.parent) {
                    p.root.promise().leaf = p.parent;
                    return p.parent;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t n) { return detail::AllocateFrame(n); }
        static void operator delete(void* p, std::size_t n) noexcept { detail::FreeFrame(p, n); }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool Valid() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it to completion as part of the awaiting one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        auto& cp = h_.promise();
        cp.parent = parent;
        cp.root = parent.promise().root;
        cp.root.promise().leaf = h_;
        return h_;
    }
    void await_resume() const noexcept {}

  private:
    Handle h_{};
};

// Suspends for `seconds` of game time (scaled by the time scale).
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Suspends for `seconds` of real time (runs at time scale 0 too).
struct WaitRealtime {
    float seconds;
    explicit WaitRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Suspends until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Suspends until `pred()` is true: checked at once, then once a frame.
template <typename F>
struct WaitUntil {
    F pred;
    explicit WaitUntil(F f) : pred(std::move(f)) {}
    bool await_ready() { return pred(); }
    void await_suspend(Routine::Handle h) noexcept {
        auto& p = h.promise();
        p.wait = WaitKind::Until;
        p.pred = [](void* ctx) { return static_cast<bool>((*static_cast<F*>(ctx))()); };
        p.predCtx = &pred;
    }
    void await_resume() const noexcept {}
};
template <typename F>
WaitUntil(F) -> WaitUntil<F>;

// Identifies a started routine so that it can be stopped; 0 = none.
struct RoutineId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

}  // namespace engine
