#!/usr/bin/env bash
# Builds the libFuzzer harnesses (map parser, tuning parser, bullet-pattern parser) with the
# address and undefined-behaviour sanitizers, then runs each for FUZZ_SECONDS (default 60)
# from a seed corpus of the shipped files. Fails on any crash, leak or hang.
set -euo pipefail
cd "$(dirname "$0")/.."

out=build/fuzz
mkdir -p "$out"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I src)
logDefs=(-DSPDLOG_COMPILED_LIB -DSPDLOG_FMT_EXTERNAL -DSPDLOG_SHARED_LIB -DFMT_SHARED)
clang++-14 "${flags[@]}" fuzz/map_parser_fuzz.cpp src/level/MapParser.cpp src/level/MapJson.cpp src/platform/FromChars.cpp \
  src/shell/GameTypes.cpp -o "$out/map_parser_fuzz" &
clang++-14 "${flags[@]}" "${logDefs[@]}" fuzz/game_config_fuzz.cpp src/shell/GameConfig.cpp \
  src/shell/GameTypes.cpp src/platform/Log.cpp src/platform/FileSystemPaths.cpp -lspdlog -lfmt -o "$out/game_config_fuzz" &
clang++-14 "${flags[@]}" fuzz/shot_pattern_fuzz.cpp src/platform/ShotPattern.cpp -o "$out/shot_pattern_fuzz" &
for job in $(jobs -p); do wait "$job"; done

# One harness from a seed corpus of the files matching the glob.
run() {
  local name=$1 seeds=$2
  local corpus
  corpus="$(mktemp -d)"
  cp $seeds "$corpus"/
  "$out/$name" "$corpus" -max_total_time="${FUZZ_SECONDS:-60}" -timeout=5 -max_len=65536 \
    -artifact_prefix="$out/$name-" -print_final_stats=1
  rm -rf "$corpus"
}
run map_parser_fuzz "assets/Maps/*.txt"
run game_config_fuzz "assets/config/*.json"
run shot_pattern_fuzz "assets/shots/*.json"
