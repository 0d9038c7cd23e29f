#!/usr/bin/env bash
# Runs a command beside a throwaway PostgreSQL cluster: initdb in a temporary folder (as an
# unprivileged user made for it when this runs as root, since PostgreSQL refuses root), the
# server on a free local port, EGGSTORM_PG_URL set to its URL for the command; the cluster and
# its folder go when the command ends, whose exit status this returns.
#   scripts/with-postgres.sh COMMAND [ARGS...]
set -euo pipefail
pgbin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)"
dir="$(mktemp -d)"
chmod 755 "$dir"

run_pg=()
if [[ $(id -u) -eq 0 ]]; then
  user=eggstorm-pg-test
  id -u "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
  chown "$user" "$dir"
  run_pg=(runuser -u "$user" --)
fi
cleanup() {
  "${run_pg[@]}" "$pgbin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"${run_pg[@]}" "$pgbin/initdb" -D "$dir/data" -U eggstorm --auth=trust -E UTF8 >"$dir/initdb.log" 2>&1 ||
  { cat "$dir/initdb.log" >&2; exit 1; }
"${run_pg[@]}" "$pgbin/pg_ctl" -D "$dir/data" -l "$dir/postgres.log" -w \
  -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off" start >/dev/null ||
  { cat "$dir/postgres.log" >&2; exit 1; }

status=0
EGGSTORM_PG_URL="postgresql://eggstorm@127.0.0.1:$port/postgres" "$@" || status=$?
exit "$status"
