#!/usr/bin/env bash
# Records again the replays kept under tests/replays, which the test suite plays
# back and compares with their recorded ends. Run it after a deliberate change
# of play (rules, maps, paths, shot patterns, tuning), look at the new reports,
# and commit the new files with the change.
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/default/eggstorm
[[ -x "$game" ]] || scripts/build.sh default
out=tests/replays
mkdir -p "$out"
# name: the run's options
runs=(
  "level1-seed1: --level 1 --seed 1"
  "level7-seed2-invincible: --level 7 --seed 2 --invincible"
  "level12-seed4: --level 12 --seed 4"
  "level10-boss-seed3-invincible: --level 10 --seed 3 --invincible"
)
rm -f "$out"/*.replay
for run in "${runs[@]}"; do
  name="${run%%:*}"
  read -r -a args <<<"${run#*:}"
  "$game" --headless --autoplay "${args[@]}" --record "$out/$name.replay" --report
done
