#!/bin/sh
# The program's exit statuses where only the whole binary shows them: no data folder in every
# mode (status 1 and a stderr line naming the folder looked in), a usage error (2).
#   tests/exit-statuses.sh path/to/eggstorm
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
expect() {  # status stderr-text command...
  want=$1 text=$2
  shift 2
  "$@" >"$tmp/out" 2>"$tmp/err" </dev/null
  got=$?
  if [ "$got" -ne "$want" ] || ! grep -qF -- "$text" "$tmp/err"; then
    echo "FAIL: $* exited $got (want $want), stderr:" >&2
    cat "$tmp/err" >&2
    fail=1
  fi
}
nowhere="$tmp/no-such-folder"
for mode in "--headless --screen home" "--headless --autoplay --level 1" "--lint-maps" "--check-map $tmp/x"; do
  # shellcheck disable=SC2086
  expect 1 "$nowhere" env EGGSTORM_ASSETS="$nowhere" SDL_VIDEODRIVER=dummy "$bin" --save "$tmp/s.db" $mode
done
expect 1 "$nowhere" env EGGSTORM_ASSETS="$nowhere" SDL_VIDEODRIVER=dummy "$bin" --save "$tmp/s.db" --mute
expect 2 "--bogus" "$bin" --bogus
expect 2 "--level" "$bin" --level 0
exit $fail
