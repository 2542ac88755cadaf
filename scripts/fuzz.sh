#!/usr/bin/env bash
# Builds every fuzz/*_fuzz.cpp with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each on its seed corpus (fuzz/corpus/<name>/) for a
# bounded time, all of them side by side. Exits non-zero when a target crashes; the input
# that crashed it is kept in build-fuzz/crashes/.
#   bash scripts/fuzz.sh                 about a minute in all
#   FUZZ_SECONDS=600 bash scripts/fuzz.sh   longer runs
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-45}"
cxx="${FUZZ_CXX:-clang++}"
out=build-fuzz
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -I.)

if ! command -v "$cxx" >/dev/null; then
  echo "fuzz: $cxx not found; fuzzers skipped"
  exit 0
fi

mkdir -p "$out"
runtime_works() {
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$out/probe.cpp"
  "$cxx" "${flags[@]}" "$out/probe.cpp" -o "$out/probe" 2>/dev/null
}
if ! runtime_works; then
  if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null; then
    echo "fuzz: installing the libFuzzer runtime (libclang-rt-14-dev)"
    DEBIAN_FRONTEND=noninteractive apt-get install -y libclang-rt-14-dev >/dev/null 2>&1 ||
      { apt-get update >/dev/null 2>&1 && DEBIAN_FRONTEND=noninteractive apt-get install -y libclang-rt-14-dev >/dev/null 2>&1; } || true
  fi
  if ! runtime_works; then
    echo "fuzz: the libFuzzer runtime is missing (install libclang-rt-14-dev as root); fuzzers skipped"
    exit 0
  fi
fi

shopt -s nullglob
targets=(fuzz/*_fuzz.cpp)
if ((${#targets[@]} == 0)); then
  echo "fuzz: no targets"
  exit 0
fi

# The shared code is compiled once.
mkdir -p "$out/obj" "$out/crashes"
common_objects=()
for source in common/*.cpp; do
  object="$out/obj/$(basename "${source%.cpp}").o"
  "$cxx" "${flags[@]/-fsanitize=fuzzer,address,undefined/-fsanitize=fuzzer-no-link,address,undefined}" -c "$source" -o "$object" &
  common_objects+=("$object")
done
wait

build_failed=0
for target in "${targets[@]}"; do
  name=$(basename "$target" _fuzz.cpp)
  extra=()
  if [[ $name == csv_reader ]]; then
    for source in tools/korvelcsv/*.cpp; do
      [[ $(basename "$source") == main.cpp ]] || extra+=("$source")
    done
  fi
  rm -f "$out/$name"
  ( "$cxx" "${flags[@]}" "$target" "${extra[@]}" "${common_objects[@]}" -o "$out/$name" ) &
done
wait || true
for target in "${targets[@]}"; do
  name=$(basename "$target" _fuzz.cpp)
  [[ -x $out/$name ]] || { echo "fuzz: $name did not build"; build_failed=1; }
done
((build_failed == 0)) || exit 1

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
  "$out/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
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
