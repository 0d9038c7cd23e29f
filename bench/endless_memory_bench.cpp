// A long endless run, headless through the real game: the bot steers the invincible ship for
// 40 game hours (or the hours given as the first argument). Prints the resident memory and the
// heap in use after the first game hour and then every few hours, and last the line
//   endless memory: RSS <a> MB after 1 game hour, <b> MB after <n> game hours (+<d> MB)
// A run whose memory stays flat keeps <d> well under 1 MB.

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "HeadlessGame.h"

#include "engine/core/World.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr double kHour = 3600;

// A field of /proc/self/status ("VmRSS", "RssAnon", ...), in MB; 0 where there is none.
double StatusMb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::strtod(line.c_str() + field.size() + 1, nullptr) / 1024.0;
    }
    return 0;
}

double HeapInUseMb() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

void PrintLine(double hours) {
    std::printf("%5.1f game hours: RSS %.2f MB (anonymous %.2f, files %.2f), heap in use %.2f MB\n", hours,
                StatusMb("VmRSS"), StatusMb("RssAnon"), StatusMb("RssFile"), HeapInUseMb());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const double hours = argc > 1 ? std::strtod(argv[1], nullptr) : 40;
    if (!(hours >= 2)) {
        std::printf("usage: endless_memory_bench [GAME_HOURS, at least 2]\n");
        return 2;
    }
    bench::QuietLog();
    const app::Options o = bench::EndlessBotOptions();
    engine::World w(o.seed);
    if (!bench::BuildHeadlessGame(w, o)) return 1;

    // The first hour warms up: every map file, boss and effect has been met once by then.
    const double step = hours >= 20 ? 4 : 1;
    double next = 1;
    double startRss = 0;
    while (true) {
        if (w.time() >= next * kHour) {
            PrintLine(next);
            if (next == 1) startRss = StatusMb("VmRSS");
            if (next >= hours) break;
            next = std::min(next == 1 && step > 1 ? step : next + step, hours);
        }
        w.Step(kFrame);
    }
    const double endRss = StatusMb("VmRSS");
    std::printf("endless memory: RSS %.2f MB after 1 game hour, %.2f MB after %.0f game hours (%+.2f MB)\n",
                startRss, endRss, hours, endRss - startRss);
    return 0;
}
