#!/usr/bin/env bash
# Soak test (not in CI): headless runs under the address and undefined-behaviour sanitizers on one
# save file, with random seeds, some killed with SIGKILL at a random moment and restarted. After
# every run the save must hold at least what the last completed level wrote (coins, "max",
# "high"); a run that finds less counts as progress lost.
#
#   scripts/soak.sh [RUNS]        (default 40; SOAK_KILL_PERCENT, default 40)
#
# Prints at the end:
#   soak: <runs> runs, <kills> kills, <game hours> game hours, <reports> sanitizer reports, progress lost: <n>
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-40}"
killPercent="${SOAK_KILL_PERCENT:-40}"

scripts/build.sh asan >/dev/null
game=build/asan/eggstorm
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
save="$work/save.db"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:exitcode=23"
export UBSAN_OPTIONS="print_stacktrace=1"

# coin max high, as the save holds them now (absent keys read as the game's defaults).
saved() {
  python3 - "$save" <<'PY'
import sqlite3, sys, os
v = {"coin": 0, "max": 1, "high": 0}
if os.path.exists(sys.argv[1]):
    db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
    for k, val in db.execute("SELECT key, value FROM kv WHERE key IN ('coin','max','high')"):
        v[k] = val
    db.close()
print(v["coin"], v["max"], v["high"])
PY
}
# The field of a one-line JSON report.
field() { python3 -c 'import json,sys; print(json.loads(sys.argv[1])[sys.argv[2]])' "$1" "$2"; }

kills=0 reports=0 lost=0 gameSeconds=0
read -r floorCoin floorMax floorHigh < <(saved)
for ((i = 1; i <= runs; i++)); do
  seed=$((RANDOM * 32768 + RANDOM))
  if ((RANDOM % 3 == 0)); then
    mode=(--endless --max-game-seconds 240)
  else
    level=$((floorMax > 30 ? 30 : floorMax))
    mode=(--level "$level" --max-game-seconds 600)
  fi
  out="$work/out.$i" err="$work/err.$i"
  "$game" --headless --autoplay --invincible --save "$save" --seed "$seed" --report "${mode[@]}" \
    >"$out" 2>"$err" &
  pid=$!
  killed=0
  if ((RANDOM % 100 < killPercent)); then
    # Somewhere in the run, level-end writes included: a sanitized level takes a second or two.
    sleep "$(python3 -c 'import random; print(round(random.uniform(0.05, 3.0), 2))')"
    if kill -KILL "$pid" 2>/dev/null; then killed=1; kills=$((kills + 1)); fi
  fi
  status=0
  { wait "$pid"; } 2>/dev/null || status=$?
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$err"; then
    reports=$((reports + 1))
    echo "run $i (seed $seed): sanitizer report, see below" >&2
    grep -E -A12 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$err" | head -30 >&2
  fi
  if ((!killed)) && [[ -s "$out" ]]; then
    report="$(tail -1 "$out")"
    gameSeconds=$(python3 -c "print($gameSeconds + $(field "$report" gameSeconds))")
    if [[ "$(field "$report" result)" == complete ]]; then
      floorCoin=$(field "$report" coinsAfter)
      floorMax=$(field "$report" maxUnlocked)
      floorHigh=$(field "$report" highScore)
    fi
  elif ((!killed)); then
    echo "run $i (seed $seed): exit status $status without a report" >&2
    tail -5 "$err" >&2
  fi
  read -r coin max high < <(saved)
  if ((coin < floorCoin || max < floorMax || high < floorHigh)); then
    lost=$((lost + 1))
    echo "run $i (seed $seed): save holds coin $coin max $max high $high, below $floorCoin $floorMax $floorHigh" >&2
  fi
  # What is on disk now is what the next run starts from.
  floorCoin=$((coin > floorCoin ? coin : floorCoin))
  floorMax=$((max > floorMax ? max : floorMax))
  floorHigh=$((high > floorHigh ? high : floorHigh))
done
hours=$(python3 -c "print(f'{$gameSeconds / 3600:.2f}')")
echo "soak: $runs runs, $kills kills, $hours game hours, $reports sanitizer reports, progress lost: $lost"
