#!/usr/bin/env bash
# Builds and runs the whole test suite for one preset (default: "default").
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/build.sh "$preset"
ctest --preset "$preset"
if [[ -x "build/$preset/eggstorm" ]] && build/"$preset"/eggstorm --help 2>/dev/null | grep -q -- --lint-maps; then
  build/"$preset"/eggstorm --lint-maps
fi
