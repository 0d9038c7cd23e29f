#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ (the CMake preset "fuzz": clang, the whole build
# instrumented with the address and undefined-behaviour sanitizers), then runs each for
# FUZZ_SECONDS (default 60) from a seed corpus: the shipped maps, tuning and bullet patterns,
# the kept replays, for the save store the saves it writes itself, and for the server's submission
# parser bodies around a kept replay. Fails on any crash, leak or hang.
set -euo pipefail
cd "$(dirname "$0")/.."

EGGSTORM_FUZZ=1 scripts/deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "$(nproc)"
out=build/fuzz

# One harness from a seed corpus of the given files (and any seeds it writes itself).
run() {
  local name=$1 corpus
  shift
  corpus="$(mktemp -d)"
  if (($# > 0)); then cp "$@" "$corpus"/; fi
  EGGSTORM_SAVE_SEEDS="$corpus" "$out/$name" "$corpus" -max_total_time="${FUZZ_SECONDS:-60}" -timeout=5 \
    -max_len=65536 -artifact_prefix="$out/$name-" -print_final_stats=1
  rm -rf "$corpus"
}
for src in fuzz/*_fuzz.cpp; do
  name=$(basename "$src" .cpp)
  case $name in
    map_parser_fuzz) run "$name" assets/Maps/*.txt ;;
    game_config_fuzz) run "$name" assets/config/*.json ;;
    shot_pattern_fuzz) run "$name" assets/shots/*.json ;;
    replay_file_fuzz) run "$name" tests/replays/*.replay ;;
    submission_fuzz)
      # Bodies of POST /runs around a kept replay: an honest one and a few near misses.
      seeds="$(mktemp -d)"
      python3 - "$seeds" tests/replays/level1-seed1.replay <<'PY'
import base64, json, sys
out, replay = sys.argv[1], base64.b64encode(open(sys.argv[2], "rb").read()).decode()
claims = [{"mode": "classic", "level": 1, "result": "complete", "score": 100, "waves": 4},
          {"mode": "endless", "result": "gameover", "score": 0},
          {"mode": "classic", "level": 0, "result": "home", "score": -1}]
for i, c in enumerate(claims):
    open(f"{out}/body{i}.json", "w").write(json.dumps({"claim": c, "replay": replay}))
open(f"{out}/short.json", "w").write(json.dumps({"claim": claims[0], "replay": replay[:40] + "="}))
PY
      run "$name" "$seeds"/*
      rm -rf "$seeds"
      ;;
    *) run "$name" ;;  # seeds of its own, or none
  esac
done
