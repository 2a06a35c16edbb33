#!/usr/bin/env bash
# Fuzzes the content loader (one area file; a whole scene), the compact form's decoder (one
# scene's encoding; the whole form with its hashes put right), the save-file reader, the
# driver's command reader, several taps in one frame over the real content, the command line,
# and a session played on any save with clang's libFuzzer, in the checked build (build-check/).
#
#   tools/fuzz.sh            every target for 3 s: what ./test runs
#   tools/fuzz.sh 1800 4     every target for 1800 s in 4 processes: the long run
#   FD_FUZZ_TARGETS="save driver" tools/fuzz.sh ...   only those targets
#
# Each corpus (build-check/corpus/<target>) starts from the real content and saves and from
# fuzz/seeds/, and keeps what the runs found. The inputs in fuzz/regressions/<target>/ (crashes
# found earlier) are run first. A crash leaves its input in build-check/crashes/ and fails.
# The checked build's ctest runs each target this way as a test of its own (--no-build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FD_FUZZ_BUILD:-build-check}
if [ "${1:-}" = "--no-build" ]; then
  shift
else
  tools/checked-build.sh "$build"
fi
seconds=${1:-3}
jobs=${2:-1}
[ -x "$build/fuzz/fuzz_save" ] || exit 0  # no clang: checked-build.sh said so
build=$(realpath "$build")
targets=${FD_FUZZ_TARGETS:-area scene save driver taps options compact_scene compact_form save_session}

# ./test's short runs start each time from the seeds alone (FD_FUZZ_FRESH=1, in corpus-fresh/),
# so that a corpus grown by long runs does not make them long too.
corpora=$build/corpus
if [ "${FD_FUZZ_FRESH:-0}" = 1 ]; then
  corpora=$build/corpus-fresh
  for target in $targets; do rm -rf "${corpora:?}/$target"; done
fi

# The seeds of each target: every content file; every scene as scene.json and its areas joined
# by NUL bytes; each scene's compact encoding and the compact forms of the real and the test
# content; the sample saves, driver sessions, tap bursts and command lines.
seed() {
  local target=$1 corpus=$corpora/$1
  mkdir -p "$corpus" "$build/crashes"
  case $target in
    save | driver | taps | options | save_session) cp fuzz/seeds/$target/* "$corpus/" ;;
    compact_scene | compact_form)
      local n=0 dir
      for dir in content $(dirname $(dirname tests/data/*/*/scene.json tests/data/*/*/*/scene.json) | sort -u); do
        n=$((n + 1))
        if [ "$target" = compact_scene ]; then
          mkdir -p "$corpus/seed-$n"
          "$build/fd_pack_content" --each "$dir" "$corpus/seed-$n" 2>/dev/null
          for f in "$corpus/seed-$n"/*; do [ -e "$f" ] && mv "$f" "$corpus/seed-$n-$(basename "$f")"; done
          rmdir "$corpus/seed-$n"
        else
          "$build/fd_pack_content" "$dir" "$corpus/seed-$n" 2>/dev/null || true
        fi
      done
      ;;
    area | scene)
      local n=0 index dir area
      for index in content/*/scene.json tests/data/*/*/*/scene.json; do
        dir=$(dirname "$index")
        n=$((n + 1))
        local joined=$build/seed-$$-$n.tmp
        : >"$joined"
        # The scene's own areas only, not the files it names for other uses (its catalogues).
        for area in $(python3 -c 'import json, sys; print("\n".join(json.load(open(sys.argv[1]))["areas"]))' "$index"); do
          if [ "$target" = area ]; then
            cp "$dir/$area" "$corpus/seed-$n-$area"
          else
            printf '\0' >>"$joined"
            cat "$dir/$area" >>"$joined"
          fi
        done
        [ "$target" = scene ] && cat "$index" "$joined" >"$corpus/seed-$n"
        rm -f "$joined"
      done
      ;;
  esac
}
for target in $targets; do seed "$target"; done

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=0
root=$PWD
for target in $targets; do
  bin=$build/fuzz/fuzz_$target
  dict=()
  case $target in
    area | scene) dict=(-dict=fuzz/json.dict) ;;
    driver) dict=(-dict=fuzz/driver.dict) ;;
    options) dict=(-dict=fuzz/options.dict) ;;
    save_session) dict=(-dict=fuzz/save_session.dict) ;;
  esac
  regressions=(fuzz/regressions/$target/*)
  if [ -e "${regressions[0]}" ]; then
    if ! "$bin" -runs=1 "${regressions[@]}" >"$build/fuzz-$target-regressions-$$.log" 2>&1; then
      echo "fuzz_$target: a regression input fails again; see $build/fuzz-$target-regressions-$$.log" >&2
      failed=1
      continue
    fi
  fi
  # Parallel jobs write their logs into the folder they run in (the main log repeats them): one
  # folder per run.
  run=$build/fuzz-runs/$target-$(date -u +%Y%m%dT%H%M%S)-$$
  mkdir -p "$run"
  log=$run/fuzz.log
  status=0
  (cd "$run" &&
    "$bin" "${dict[@]/-dict=/-dict=$root/}" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=1048576 -jobs="$jobs" -workers="$jobs" -print_final_stats=1 \
      -artifact_prefix="$build/crashes/$target-" "$corpora/$target" \
      >"$log" 2>&1) || status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | awk '{s += $2} END {print s + 0}')
  rm -f "$build/fuzz-$target-regressions-$$.log"
  if [ $status -ne 0 ]; then
    echo "fuzz_$target: CRASH after $runs runs; input in $build/crashes/, log $log" >&2
    failed=1
  else
    echo "fuzz_$target: $runs runs in ${seconds} s x $jobs, crashes: 0" >&2
    rm -rf "$run"
  fi
done
exit $failed
