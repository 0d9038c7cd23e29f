#!/usr/bin/env bash
# The leaderboard server's end-to-end test: starts eggstorm-server of a build (preset; default:
# "default") on a fresh SQLite file and a free local port, runs the test client against it
# (tests/e2e/ServerEndToEnd.cpp), then stops the server with SIGTERM; fails when the client
# fails or the server does not exit cleanly (under the sanitizers: any report).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bin="build/$preset"
dir="$(mktemp -d)"
pid=
cleanup() {
  if [[ -n $pid ]]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT

"$bin/eggstorm-server" --db "$dir/scores.db" --port 0 --rate-player 20 --rate-address 200 >"$dir/server.log" 2>&1 &
pid=$!
port=
for _ in $(seq 200); do
  port=$(sed -n 's|.*listening on http://[^:]*:\([0-9]*\).*|\1|p' "$dir/server.log")
  [[ -n $port ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [[ -z $port ]]; then
  echo "server-e2e: the server did not start:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi

status=0
"$bin/server_e2e" "$port" || status=$?
kill -TERM "$pid"
server_status=0
wait "$pid" || server_status=$?
pid=
if ((server_status != 0)); then
  echo "server-e2e: the server exited with $server_status:" >&2
  status=1
fi
if ((status != 0)); then
  echo "--- server log" >&2
  cat "$dir/server.log" >&2
fi
exit "$status"
