#!/usr/bin/env bash
# Builds the map parser fuzz harness with libFuzzer and the address and
# undefined-behaviour sanitizers, then runs it for FUZZ_SECONDS (default 60)
# from a seed corpus of the shipped maps. Fails on any crash, leak or hang.
set -euo pipefail
cd "$(dirname "$0")/.."

out=build/fuzz
mkdir -p "$out"
clang++-14 -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I src fuzz/map_parser_fuzz.cpp src/level/MapParser.cpp src/level/MapJson.cpp src/shell/GameTypes.cpp \
  -o "$out/map_parser_fuzz"

corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
cp assets/Maps/*.txt "$corpus"/

"$out/map_parser_fuzz" "$corpus" -max_total_time="${FUZZ_SECONDS:-60}" -timeout=5 -max_len=65536 \
  -artifact_prefix="$out/" -print_final_stats=1
