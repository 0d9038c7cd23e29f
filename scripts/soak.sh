#!/usr/bin/env bash
# Soak test (not in CI): headless runs under the address and undefined-behaviour sanitizers on one
# save file, with random seeds, some killed with SIGKILL at a random moment and restarted. After
# every run the save must hold at least what the last completed level wrote (coins, "max",
# "high"); a run that finds less counts as progress lost.
#
#   scripts/soak.sh [RUNS]        (default 40; SOAK_KILL_PERCENT, default 40)
#
# SOAK_HOSTILE_PERCENT (default 25) of the runs are followed by a hostile-file round: a random case
# of the table in hostile() (a replay of the wrong kind, a FIFO, a device, a planted link, an asset
# past its bound), which must end at once with its exit status, never a signal or a hang.
# SOAK_GAME runs that build instead of building the sanitized one.
#
# Prints at the end:
#   soak: <runs> runs, <kills> kills, <game hours> game hours, <reports> sanitizer reports, progress lost: <n>
#   hostile: <rounds> rounds, <wrong> ended otherwise than they must
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-40}"
killPercent="${SOAK_KILL_PERCENT:-40}"

game="${SOAK_GAME:-}"
if [[ -z "$game" ]]; then
  scripts/build.sh asan >/dev/null
  game=build/asan/eggstorm
fi
hostilePercent="${SOAK_HOSTILE_PERCENT:-25}"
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

# A kept replay with one part changed: header or trailer JSON set by a Python expression on `h`
# or `t`, or the frames replaced by raw bytes. Writes $2.
craft() {
  python3 - "$1" "$2" "$3" <<'PY'
import json, struct, sys, zlib
src, dst, change = sys.argv[1:]
b = open(src, "rb").read()
at = 16 + 4
parts = []
for _ in range(3):
    n = struct.unpack_from("<I", b, at)[0]
    parts.append(b[at + 4 : at + 4 + n])
    at += 4 + n
h, frames, t = json.loads(parts[0]), parts[1], parts[2].decode()
exec(change)
head = json.dumps(h).encode() if isinstance(h, dict) else h.encode()
tail = t.encode() if isinstance(t, str) else json.dumps(t).encode()
out = bytearray(b[:20])
for p in (head, frames, tail):
    out += struct.pack("<I", len(p)) + p
s = 2166136261
for c in out:
    s = ((s ^ c) * 16777619) & 0xFFFFFFFF
out += struct.pack("<I", s)
open(dst, "wb").write(out)
PY
}

# One hostile case, picked at random: sets up its file, runs the game on it and checks the exit
# status it must end with. Prints the case's name and "ok" or what went wrong.
hostile() {
  local dir="$work/hostile" kept=tests/replays/level1-seed1.replay want cmd status=0
  rm -rf "$dir" && mkdir -p "$dir"
  local cases=(replay-dir replay-dev-zero replay-fifo check-map-fifo replay-cut replay-flipped
    header-wrong-type header-seed-too-big header-level-zero trailer-deep frames-too-many
    frames-idle-untimed frames-claim-huge record-link-at-tmp record-folder lock-dangling path-link-dev-zero path-deep path-huge)
  local name=${SOAK_HOSTILE_CASE:-${cases[RANDOM % ${#cases[@]}]}}
  cmd=("$game" --headless --replay "$dir/r.replay") want=2
  case $name in
    replay-dir) mkdir "$dir/r.replay" ;;
    replay-dev-zero) cmd=("$game" --headless --replay /dev/zero) ;;
    replay-fifo) mkfifo "$dir/r.replay" ;;
    check-map-fifo) mkfifo "$dir/Map1.txt" && cmd=("$game" --check-map "$dir/Map1.txt") ;;
    replay-cut) head -c $((RANDOM % $(stat -c %s "$kept"))) "$kept" >"$dir/r.replay" ;;
    replay-flipped)
      cp "$kept" "$dir/r.replay"
      printf '\xff' | dd of="$dir/r.replay" bs=1 seek=$((RANDOM % $(stat -c %s "$kept"))) conv=notrunc 2>/dev/null ;;
    header-wrong-type) craft "$kept" "$dir/r.replay" 'h["options"]["endless"] = "yes"' ;;
    header-seed-too-big) craft "$kept" "$dir/r.replay" 'h["seed"] = 2**40' ;;
    header-level-zero) craft "$kept" "$dir/r.replay" 'h["options"]["level"] = 0' ;;
    trailer-deep) craft "$kept" "$dir/r.replay" 't = "{\"a\": " + "[" * 100000 + "]" * 100000 + "}"' ;;
    frames-too-many)
      craft "$kept" "$dir/r.replay" 'frames = bytes([0]) + struct.pack("<I", 8) + bytes([1, 0, 0x1F, 0x80, 0x80, 0x80, 0x80, 1])' ;;
    frames-idle-untimed)
      # 10 M quiet frames in a few hundred bytes, the trailer claiming them without game seconds.
      craft "$kept" "$dir/r.replay" 'frames = bytes([0]) + struct.pack("<I", 8) + bytes([1, 0, 3, 0x80, 0xAD, 0xE2, 0x04, 5]); t = "{\"frames\": 10000000}"' ;;
    frames-claim-huge)
      craft "$kept" "$dir/r.replay" 'frames = bytes([1]) + struct.pack("<I", 200 << 20) + zlib.compress(bytes([5]))' ;;
    record-link-at-tmp)
      echo precious >"$dir/victim" && ln -s "$dir/victim" "$dir/out.replay.tmp"
      cmd=("$game" --headless --autoplay --level 1 --max-game-seconds 2 --record "$dir/out.replay") ;;
    record-folder)
      mkdir "$dir/out.replay"
      cmd=("$game" --headless --autoplay --level 1 --max-game-seconds 2 --record "$dir/out.replay") ;;
    lock-dangling)
      ln -s "$dir/nowhere" "$dir/save.db.lock" && want=3
      cmd=("$game" --headless --autoplay --level 1 --max-game-seconds 2 --save "$dir/save.db") ;;
    path-*)
      [[ -d "$work/assets" ]] || cp -r assets "$work/assets"
      rm -f "$work/assets/paths/zz-hostile.json"
      case $name in
        path-link-dev-zero) ln -s /dev/zero "$work/assets/paths/zz-hostile.json" ;;
        path-deep) python3 -c 'print("{\"name\": \"zz\", \"points\": " + "[" * 100000 + "]" * 100000 + "}")' >"$work/assets/paths/zz-hostile.json" ;;
        path-huge) truncate -s 64M "$work/assets/paths/zz-hostile.json" ;;
      esac
      want=0
      cmd=(env EGGSTORM_ASSETS="$work/assets" "$game" --headless --autoplay --level 1 --max-game-seconds 2) ;;
  esac
  timeout 60 "${cmd[@]}" >"$dir/out" 2>"$dir/err" || status=$?
  [[ -d "$work/assets" ]] && rm -f "$work/assets/paths/zz-hostile.json"
  if ((status != want)); then
    echo "$name: exit status $status, not $want: $(tail -2 "$dir/err" | tr '\n' ' ')"
  elif grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$dir/err"; then
    echo "$name: sanitizer report: $(grep -m1 -E 'ERROR|runtime error' "$dir/err")"
  elif [[ -e "$dir/victim" && "$(cat "$dir/victim")" != precious ]]; then
    echo "$name: the link's target was written"
  elif [[ -e "$dir/nowhere" ]]; then
    echo "$name: a file was made through the link"
  else
    echo "$name: ok"
  fi
}

kills=0 reports=0 lost=0 gameSeconds=0 rounds=0 wrong=0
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
  if ((RANDOM % 100 < hostilePercent)); then
    rounds=$((rounds + 1))
    verdict="$(hostile)"
    if [[ "$verdict" != *": ok" ]]; then
      wrong=$((wrong + 1))
      echo "run $i: hostile $verdict" >&2
    fi
  fi
  # What is on disk now is what the next run starts from.
  floorCoin=$((coin > floorCoin ? coin : floorCoin))
  floorMax=$((max > floorMax ? max : floorMax))
  floorHigh=$((high > floorHigh ? high : floorHigh))
done
hours=$(python3 -c "print(f'{$gameSeconds / 3600:.2f}')")
echo "soak: $runs runs, $kills kills, $hours game hours, $reports sanitizer reports, progress lost: $lost"
echo "hostile: $rounds rounds, $wrong ended otherwise than they must"
