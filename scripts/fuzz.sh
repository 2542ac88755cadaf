#!/usr/bin/env bash
# Builds every fuzz/*_fuzz.cpp with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (a clang build with CMake's KORVEL_FUZZ, in build-fuzz/) and
# runs each on its seed corpus (fuzz/corpus/<name>/) for a bounded time, all of them side
# by side. Exits non-zero when a target crashes; the input
# that crashed it is kept in build-fuzz/crashes/.
#   bash scripts/fuzz.sh                 about a minute in all
#   FUZZ_SECONDS=600 bash scripts/fuzz.sh   longer runs
#   FUZZ_BUILD=build-mine bash scripts/fuzz.sh   another build folder than build-fuzz/
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-45}"
cxx="${FUZZ_CXX:-clang++}"
out="${FUZZ_BUILD:-build-fuzz}"

if ! command -v "$cxx" >/dev/null; then
  echo "fuzz: $cxx not found; fuzzers skipped"
  exit 0
fi

mkdir -p "$out"
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$out/probe.cpp"
if ! "$cxx" -fsanitize=fuzzer "$out/probe.cpp" -o "$out/probe" 2>/dev/null; then
  echo "fuzz: the libFuzzer runtime is missing (libclang-rt-14-dev; .ci/run installs it); fuzzers skipped"
  exit 0
fi

shopt -s nullglob
targets=(fuzz/*_fuzz.cpp)
if ((${#targets[@]} == 0)); then
  echo "fuzz: no targets"
  exit 0
fi

# The targets come from CMake (KORVEL_FUZZ): every fuzz/<name>_fuzz.cpp gives
# build-fuzz/fuzz/<name>_fuzz.
args=(-DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_FUZZ=ON -DKORVEL_TESTS=OFF)
werror=OFF
if [[ "${CI:-}" == true ]]; then werror=ON; fi
args+=(-DKORVEL_WERROR=$werror)
cmake -S . -B "$out" "${args[@]}" >/dev/null
cmake --build "$out" -j "${FUZZ_JOBS:-6}" --target korvel_fuzz >/dev/null || { echo "fuzz: the targets did not build"; exit 1; }
mkdir -p "$out/crashes"

echo "fuzz: running ${#targets[@]} targets for ${seconds}s each, side by side"
pids=()
names=()
for target in "${targets[@]}"; do
  name=$(basename "$target" _fuzz.cpp)
  work="$out/corpus/$name"   # new finds go here, the seeds in the repository stay as they are
  mkdir -p "$work"
  # The seeds: fuzz/corpus/<name>/, or fuzz/corpus/<name less its last word>/ (csv_reader: csv).
  seeds=()
  for dir in "fuzz/corpus/$name" "fuzz/corpus/${name%_*}"; do
    if [[ -d $dir ]]; then seeds=("$dir"); break; fi
  done
  ((${#seeds[@]})) || echo "fuzz: $name has no seed corpus; starting from nothing"
  "$out/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/crashes/$name-" "$work" "${seeds[@]}" >"$out/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done

status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/${names[$i]}.log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz: ${names[$i]}: no crash in $runs runs"
  else
    echo "fuzz: ${names[$i]}: CRASH (input kept under $out/crashes/)"
    tail -n 60 "$out/${names[$i]}.log"
    status=1
  fi
done
exit $status
