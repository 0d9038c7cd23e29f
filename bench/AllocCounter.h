#pragma once
// Counts heap allocations of the whole program (include in exactly one .cpp per binary), and
// measures the time and allocations of a piece of code.

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long long> gAllocations{0};

struct Cost {
    double ms = 0;
    long long allocations = 0;
};

// Wall time in milliseconds and heap allocations of one call of `f`.
template <typename F>
Cost Measure(F&& f) {
    const long long before = gAllocations.load();
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const auto t1 = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(t1 - t0).count(), gAllocations.load() - before};
}

// Allocations per frame, rounded up so that a single one shows.
inline long long PerFrame(long long allocations, int frames) {
    return allocations / frames + (allocations % frames ? 1 : 0);
}
}  // namespace bench

void* operator new(std::size_t n) {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The replacements pair malloc with free; GCC cannot see that across the replaced operators.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
