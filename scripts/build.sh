#!/usr/bin/env bash
# Configures and builds one preset (default: "default"). Installs missing packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/deps.sh
extra=()
if [[ "${EGGSTORM_WERROR:-0}" == 1 ]]; then extra+=(-DEGGSTORM_WERROR=ON); fi
cmake --preset "$preset" "${extra[@]}" >/dev/null
cmake --build --preset "$preset" --parallel "$(nproc)"
