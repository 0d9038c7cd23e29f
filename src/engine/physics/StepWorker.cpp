#include "engine/physics/StepWorker.h"

#include <chrono>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace engine {

namespace {
// How long the thread spins after a job before it sleeps: the next step's job is usually this
// close, and waking a sleeping thread costs 50-150 us on a virtual machine.
constexpr auto kSpinBetweenJobs = std::chrono::microseconds(250);
// How long Finish spins before it sleeps: a job seldom takes longer.
constexpr auto kSpinForJob = std::chrono::milliseconds(2);

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// Waits until `value` differs from `old`: spins for `spin` first, then sleeps. Returns the new value.
uint32_t AwaitChange(const std::atomic<uint32_t>& value, uint32_t old, std::chrono::microseconds spin) {
    const auto until = std::chrono::steady_clock::now() + spin;
    for (int i = 0;; ++i) {
        if (const uint32_t now = value.load(std::memory_order_acquire); now != old) return now;
        if ((i & 63) == 63 && std::chrono::steady_clock::now() > until) break;
        Relax();
    }
    for (;;) {
        value.wait(old, std::memory_order_acquire);
        if (const uint32_t now = value.load(std::memory_order_acquire); now != old) return now;
    }
}
}  // namespace

bool StepWorker::Available() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    // Asked once: the count is read from the system each time.
    static const bool available = std::thread::hardware_concurrency() >= 2;
    return available;
#endif
}

StepWorker::StepWorker(std::function<void()> job) : job_(std::move(job)), thread_([this] { Loop(); }) {}

StepWorker::~StepWorker() {
    stop_.store(true, std::memory_order_relaxed);
    signal_.fetch_add(1, std::memory_order_release);
    signal_.notify_one();
    thread_.join();
}

void StepWorker::Wake() {
    signal_.fetch_add(1, std::memory_order_release);
    signal_.notify_one();
}

void StepWorker::Start() {
    // Release: the job may be seen through this count alone, before the signal that follows.
    requested_.fetch_add(1, std::memory_order_release);
    Wake();
}

void StepWorker::Finish() {
    const uint32_t wanted = requested_.load(std::memory_order_relaxed);
    for (uint32_t done = done_.load(std::memory_order_acquire); done != wanted;)
        done = AwaitChange(done_, done, kSpinForJob);
}

void StepWorker::Loop() {
    uint32_t seen = 0, done = 0;
    for (;;) {
        seen = AwaitChange(signal_, seen, kSpinBetweenJobs);
        if (stop_.load(std::memory_order_relaxed)) return;
        // Jobs asked for so far (perhaps ahead of their signal); one at most is new, as each
        // Start waits for its Finish.
        const uint32_t wanted = requested_.load(std::memory_order_acquire);
        if (wanted == done) continue;
        job_();
        done = wanted;
        done_.store(done, std::memory_order_release);
        done_.notify_one();
    }
}

}  // namespace engine
