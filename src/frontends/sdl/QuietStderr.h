#pragma once
// Silences stderr while alive. System libraries print their own complaints
// there while SDL probes for a display or a sound device (ALSA without a card,
// Wayland without a session); the one log line we write says it better.

#include <cstdio>

#ifdef __unix__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine {

class QuietStderr final {
  public:
    QuietStderr() {
#ifdef __unix__
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
#endif
    }
    ~QuietStderr() {
#ifdef __unix__
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace engine
