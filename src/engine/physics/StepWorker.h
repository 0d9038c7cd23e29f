#pragma once
// One thread beside the caller that runs one fixed job on request: Start hands it the job,
// Finish waits until it is done. Between jobs it spins a short while before it sleeps, so that
// a job asked for soon after the last one (or after a Wake) starts at once.

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace engine {

class StepWorker final {
  public:
    explicit StepWorker(std::function<void()> job);
    ~StepWorker();
    StepWorker(const StepWorker&) = delete;
    StepWorker& operator=(const StepWorker&) = delete;

    // Whether a second thread can run here at all.
    static bool Available();

    // Gets the thread spinning ahead of a Start that is coming soon.
    void Wake();
    // Runs the job on the thread; one at a time, each followed by Finish.
    void Start();
    // Returns once the job Start asked for is done.
    void Finish();

  private:
    void Loop();

    std::function<void()> job_;
    std::atomic<uint32_t> signal_{0};     // bumped by Wake, Start and the destructor
    std::atomic<uint32_t> requested_{0};  // jobs asked for
    std::atomic<uint32_t> done_{0};       // jobs done
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace engine
