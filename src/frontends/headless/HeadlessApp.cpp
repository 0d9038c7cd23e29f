/*
 * Steps a World by a fixed frame time, for a count of frames, for a span of time or until a
 * condition holds.
 */
#include "frontends/headless/HeadlessApp.h"

#include <cmath>

namespace engine {

HeadlessApp::HeadlessApp(HeadlessOptions options)
    : options_(options), world_(std::make_unique<World>(options.seed)) {}

HeadlessApp::~HeadlessApp() = default;

void HeadlessApp::RunFrames(int n) {
    for (int i = 0; i < n; ++i) world_->Step(options_.frameTime);
}

void HeadlessApp::RunFor(float seconds) {
    // The small subtraction absorbs rounding error: a quotient of 60.00001 stays 60 frames instead
    // of becoming 61.
    const int n = static_cast<int>(std::ceil(seconds / options_.frameTime - 1e-4));
    RunFrames(n);
}

bool HeadlessApp::RunForGameTime(float seconds, float timeoutSeconds) {
    const double target = world_->time() + seconds - 1e-6;
    return RunUntil([&] { return world_->time() >= target; }, timeoutSeconds);
}

bool HeadlessApp::RunUntil(const std::function<bool()>& done, float timeoutSeconds) {
    double waited = 0;
    // The condition is tested before the first step, so one that already holds runs no frame.
    while (!done()) {
        if (waited >= timeoutSeconds) return false;
        world_->Step(options_.frameTime);
        waited += options_.frameTime;
    }
    return true;
}

}  // namespace engine
