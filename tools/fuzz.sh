#!/usr/bin/env bash
# Runs one libFuzzer target of fuzz/ on its seeds (the tests' fixtures, the sample data and what
# fuzz_seeds encodes) for a number of seconds, 60 unless told; build them first with
# `bash tools/build.sh fuzz`. The corpus grows in build/fuzz/corpus/<target>, and an input that
# crashes, runs longer than 30 seconds or takes too much memory is written to
# build/fuzz/findings/<target>/. Further arguments go to libFuzzer. Without a target the targets
# are listed.
# Usage: tools/fuzz.sh <target> [seconds] [libFuzzer options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/fuzz/fuzz"
targets=(fuzz_zip_archive fuzz_save_store fuzz_image_decoders fuzz_kerning fuzz_font_options fuzz_script_preprocessor
  fuzz_definition_libraries fuzz_particle_effects fuzz_string_table fuzz_options_file fuzz_theora fuzz_vorbis)
if [ $# -eq 0 ]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi
target=$1
seconds=${2:-60}
shift $(($# >= 2 ? 2 : 1))
if [ ! -x "$bin/$target" ]; then
  echo "fuzz.sh: no target $bin/$target (bash tools/build.sh fuzz builds them)" >&2
  exit 2
fi
corpus="$root/build/fuzz/corpus/$target"
findings="$root/build/fuzz/findings/$target"
mkdir -p "$corpus" "$findings"

# Seeds are copied under their path inside the repository, so that equal names do not collide.
seed() {
  for file in "$@"; do
    cp "$root/$file" "$corpus/seed-${file//\//_}"
  done
}

cd "$root"
options=()
case "$target" in
  fuzz_zip_archive) seed tests/fixtures/files/*.dat ;;
  fuzz_save_store)
    seed tests/fixtures/save/golden.save tests/fixtures/profiles/two-profiles.save tests/fixtures/strings/StringTable.xml
    options=(-max_len=1048576) ;;
  fuzz_image_decoders) "$bin/fuzz_seeds" images "$corpus"; options=(-rss_limit_mb=4096) ;;
  fuzz_kerning) seed tests/fixtures/fonts/*.otf ;;
  fuzz_font_options) seed tests/fixtures/files/input/Fonts/Fonts.XML sample/input/fonts/fonts.xml ;;
  # Not the growing macros: every run of them fills the expansion bound and slows the search.
  fuzz_script_preprocessor) seed tests/fixtures/scripts/macros.lua tests/fixtures/files/archive/Script/Intro.lua ;;
  fuzz_definition_libraries)
    seed tests/fixtures/definitions/*/*.xml tests/fixtures/scene/library/*.xml sample/input/library/*.xml
    # A library file and, after a zero byte, the meta file of its package.
    { cat sample/input/library/movies.xml; printf '\0'; cat sample/input/libraries_meta.xml; } > "$corpus/seed-sample-with-meta.xml"
    { cat tests/fixtures/definitions/first/movies.xml; printf '\0'; cat tests/fixtures/definitions/first/libraries_meta.xml; } \
      > "$corpus/seed-first-with-meta.xml" ;;
  fuzz_particle_effects) seed sample/input/effects/*.xml tests/fixtures/effects/*/* ;;
  fuzz_string_table) seed tests/fixtures/strings/StringTable.xml ;;
  fuzz_options_file) seed sample/input/Ambient/*.ini tests/fixtures/options/*.ini ;;
  fuzz_theora) "$bin/fuzz_seeds" theora "$corpus" ;;
  fuzz_vorbis) "$bin/fuzz_seeds" vorbis "$corpus" ;;
  *) echo "fuzz.sh: no seeds known for $target" >&2; exit 2 ;;
esac
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
exec "$bin/$target" -max_total_time="$seconds" -timeout=30 -artifact_prefix="$findings/" "${options[@]}" "$@" "$corpus"
