#include "server/RateLimiter.h"

namespace server {

RateLimiter::RateLimiter(int limit, Clock::duration window) : limit_(limit), window_(window) {}

bool RateLimiter::Allow(const std::string& key, Clock::time_point now) {
    if (limit_ <= 0) return true;
    const std::lock_guard lock(mutex_);
    // Now and then the keys that made no request in a window go, so the map stays small.
    if (now - lastSweep_ > window_) {
        for (auto it = seen_.begin(); it != seen_.end();)
            it = (it->second.empty() || now - it->second.back() >= window_) ? seen_.erase(it) : std::next(it);
        lastSweep_ = now;
    }
    std::deque<Clock::time_point>& times = seen_[key];
    while (!times.empty() && now - times.front() >= window_) times.pop_front();
    if (static_cast<int>(times.size()) >= limit_) return false;
    times.push_back(now);
    return true;
}

}  // namespace server
