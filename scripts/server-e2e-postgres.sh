#!/usr/bin/env bash
# The leaderboard server's end-to-end test on PostgreSQL 15: starts a throwaway cluster
# (scripts/with-postgres.sh: initdb in a temporary folder, as an unprivileged user when this runs
# as root, since PostgreSQL refuses root), an eggstorm-server of a build (preset; default: "default") that
# queues runs in it, and two `--verify-only` workers; then runs the test client in its queued mode
# (every run verified exactly once) and stops everything.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bin="$(pwd)/build/$preset"
if [[ -z ${EGGSTORM_PG_URL:-} ]]; then
  exec scripts/with-postgres.sh "$0" "$@"
fi
url="$EGGSTORM_PG_URL"
dir="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$dir"
}
trap cleanup EXIT

"$bin/eggstorm-server" --postgres "$url" --port 0 --rate-player 20 --rate-address 200 >"$dir/server.log" 2>&1 &
pids+=($!)
for w in 1 2; do
  "$bin/eggstorm-server" --postgres "$url" --verify-only --workers 1 >"$dir/worker$w.log" 2>&1 &
  pids+=($!)
done
http=
for _ in $(seq 200); do
  http=$(sed -n 's|.*listening on http://[^:]*:\([0-9]*\).*|\1|p' "$dir/server.log")
  [[ -n $http ]] && break
  kill -0 "${pids[0]}" 2>/dev/null || break
  sleep 0.1
done
if [[ -z $http ]]; then
  echo "server-e2e-postgres: the server did not start:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi

status=0
"$bin/server_e2e" "$http" --queued || status=$?
for p in "${pids[@]}"; do
  kill -TERM "$p"
  code=0
  wait "$p" || code=$?
  if ((code != 0)); then
    echo "server-e2e-postgres: a server process exited with $code" >&2
    status=1
  fi
done
pids=()
for w in 1 2; do echo "worker $w: $(tail -1 "$dir/worker$w.log")"; done
if ((status != 0)); then
  for f in server worker1 worker2; do
    echo "--- $f log" >&2
    cat "$dir/$f.log" >&2
  done
fi
exit "$status"
