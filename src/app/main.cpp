#include <cstdio>

int main() {
    std::puts("eggstorm");
    return 0;
}
