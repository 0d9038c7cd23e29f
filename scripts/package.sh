#!/usr/bin/env bash
# Builds the Debian package build/eggstorm_<version>_<arch>.deb with CPack from the install
# rules (cmake/Install.cmake), in its own build tree build/package, and prints its path.
#   sudo apt install ./build/eggstorm_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
EGGSTORM_PACKAGE=1 scripts/deps.sh
# Debian keeps games in /usr/games (the data is still found as ../share/eggstorm).
args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_BINDIR=games -DEGGSTORM_BUILD_TESTS=OFF -DEGGSTORM_BUILD_BENCH=OFF
  -DEGGSTORM_PACKAGE_DOCS=ON)
if command -v ccache >/dev/null 2>&1; then
  args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
if [[ "${EGGSTORM_WERROR:-0}" == 1 ]]; then args+=(-DEGGSTORM_WERROR=ON); fi
cmake -S . -B build/package "${args[@]}" >/dev/null
cmake --build build/package --parallel "$(nproc)"
rm -rf build/package/cpack
(cd build/package && cpack -G DEB -B "$PWD/cpack" >/dev/null)
version=$(head -1 VERSION)
arch=$(dpkg --print-architecture)
deb="build/eggstorm_${version}_${arch}.deb"
mv "build/package/cpack/eggstorm_${version}_${arch}.deb" "$deb"
echo "$deb"
