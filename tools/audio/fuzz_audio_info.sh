#!/bin/sh
# Fuzzes the clip header reader under address and undefined-behaviour sanitizers, seeded with the
# shipped clips. Usage: tools/audio/fuzz_audio_info.sh [SECONDS]   (default 60)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/build/fuzz"
mkdir -p "$out/audio_info_corpus"
cp "$root"/assets/AudioClips/*.ogg "$out/audio_info_corpus/"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$root" \
  "$root/tools/audio/fuzz_audio_info.cpp" "$root/engine/audio/audio_info.cpp" -o "$out/fuzz_audio_info"
"$out/fuzz_audio_info" -max_total_time="${1:-60}" -max_len=65536 "$out/audio_info_corpus"
