#pragma once
// How many requests a client (an address, a player) may make in a minute:
// each key keeps the times of its requests in the last window, and one more
// is allowed while there are fewer than the limit. Thread-safe.

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter final {
  public:
    using Clock = std::chrono::steady_clock;

    // `limit` requests per `window` and key; 0: no limit.
    explicit RateLimiter(int limit, Clock::duration window = std::chrono::minutes(1));

    // Counts a request of `key` at `now` and says whether it is allowed (a refused one is not
    // counted).
    bool Allow(const std::string& key, Clock::time_point now = Clock::now());

  private:
    int limit_;
    Clock::duration window_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<Clock::time_point>> seen_;
    Clock::time_point lastSweep_{};
};

}  // namespace server
