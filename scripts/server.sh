#!/usr/bin/env bash
# Builds and starts the leaderboard server. Arguments go to eggstorm-server (see --help); with
# none it keeps its runs in scores.db here and listens on 127.0.0.1:8090.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
(cd "$root" && scripts/build.sh default)
if (($# == 0)); then set -- --db scores.db; fi
exec "$root/build/default/eggstorm-server" "$@"
