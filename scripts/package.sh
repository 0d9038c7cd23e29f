#!/usr/bin/env bash
# Builds the Debian package build/eggstorm_<version>_<arch>.deb with CPack from the install
# rules (cmake/Install.cmake) of the default build, and prints its path.
#   sudo apt install ./build/eggstorm_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
EGGSTORM_PACKAGE=1 scripts/deps.sh
# The default build (the one the README's commands make) is packaged as it stands.
scripts/build.sh default >/dev/null
rm -rf build/package
cpack --config build/default/CPackConfig.cmake -G DEB -B "$PWD/build/package" >/dev/null
version=$(head -1 VERSION)
arch=$(dpkg --print-architecture)
deb="build/eggstorm_${version}_${arch}.deb"
mv "build/package/eggstorm_${version}_${arch}.deb" "$deb"
echo "$deb"
