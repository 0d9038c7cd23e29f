#include <cstdio>

#include "app/CommandLine.h"

int main(int argc, char** argv) {
    app::Options options;
    if (auto status = app::ParseCommandLine(argc, argv, options)) return *status;
    std::fprintf(stderr, "eggstorm: nothing to run yet\n");
    return 0;
}
