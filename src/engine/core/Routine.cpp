#include "engine/core/Routine.h"

#include <array>
#include <exception>
#include <new>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace detail {
namespace {

// Free lists of coroutine frames by size class (64 B .. 8 KiB); larger frames use the heap.
// One pool per thread, so that worlds stepped on different threads never share one; a frame
// freed on another thread than the one that made it just joins that thread's lists.
constexpr std::size_t kMinShift = 6;
constexpr std::size_t kClasses = 8;

// Set once this thread's pool is gone: frames freed later (by objects destroyed after it at
// thread or program exit) go straight back to the heap.
thread_local bool tPoolGone = false;

struct FramePool {
    std::array<std::vector<void*>, kClasses> free;
    ~FramePool() {
        for (auto& list : free)
            for (void* p : list) ::operator delete(p);
        tPoolGone = true;
    }
};

FramePool& Pool() {
    thread_local FramePool pool;
    return pool;
}

int ClassOf(std::size_t n) {
    std::size_t size = std::size_t{1} << kMinShift;
    for (std::size_t c = 0; c < kClasses; ++c, size <<= 1)
        if (n <= size) return static_cast<int>(c);
    return -1;
}

}  // namespace

void* AllocateFrame(std::size_t n) {
    const int c = ClassOf(n);
    if (c < 0 || tPoolGone) return ::operator new(n);
    auto& list = Pool().free[static_cast<std::size_t>(c)];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    list.reserve(64);
    return ::operator new (std::size_t{1} << (kMinShift + static_cast<std::size_t>(c)));
}

void FreeFrame(void* p, std::size_t n) noexcept {
    const int c = ClassOf(n);
    if (c < 0 || tPoolGone) {
        ::operator delete(p);
        return;
    }
    auto& list = Pool().free[static_cast<std::size_t>(c)];
    try {
        list.push_back(p);
    } catch (...) {
        ::operator delete(p);
    }
}

}  // namespace detail

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        LogError("routine stopped by an exception: {}", e.what());
    } catch (...) {
        LogError("routine stopped by an unknown exception");
    }
}

}  // namespace engine
