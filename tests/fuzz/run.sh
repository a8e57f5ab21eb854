#!/usr/bin/env bash
# Builds the fuzz targets natively (clang, libFuzzer, ASan, UBSan), replays every kept regression
# input, then fuzzes each target for SECONDS (default 30) from the project's real inputs with a
# fixed seed. Exits non-zero on any finding; new findings are left in build/fuzz/findings/.
# Usage: tests/fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-30}; shift || true
build=$root/build/fuzz
targets=("$@"); [ ${#targets[@]} -gt 0 ] || targets=(fuzz_zip fuzz_xml fuzz_values fuzz_uninst_paths fuzz_bmp fuzz_engine_output fuzz_styles)
declare -A dicts=([fuzz_xml]=xml.dict [fuzz_values]=values.dict [fuzz_uninst_paths]=paths.dict)

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
cmake --build "$build" -j"$(nproc)" >"$build.log" 2>&1 || { tail -40 "$build.log"; exit 1; }
rm -rf "$build/seeds"
/usr/bin/python3 "$here/make_seeds.py" "$build/seeds"

status=0
for t in "${targets[@]}"; do
  regressions=$here/regressions/$t
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    if ! "$build/$t" -runs=0 "$regressions"/* >"$build/$t.replay.log" 2>&1; then
      echo "fuzz: $t fails on a kept regression input"; tail -30 "$build/$t.replay.log"; status=1; continue
    fi
  fi
  corpus=$build/corpus/$t; findings=$build/findings/$t
  mkdir -p "$corpus" "$findings"
  args=(-seed=1 -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1
        -artifact_prefix="$findings/")
  [ -n "${dicts[$t]:-}" ] && args+=(-dict="$here/dict/${dicts[$t]}")
  if "$build/$t" "${args[@]}" "$corpus" "$build/seeds/$t" >"$build/$t.log" 2>&1; then
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$t.log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$build/$t.log")
    cov=$(grep -o 'cov: [0-9]*' "$build/$t.log" | tail -1)
    echo "fuzz: $t ok — $execs runs, $rate/s, $cov"
  else
    echo "fuzz: $t FOUND A FAULT (inputs in $findings)"; grep -m5 -A12 'ERROR\|runtime error\|deadly signal' "$build/$t.log" || tail -30 "$build/$t.log"
    status=1
  fi
done
exit $status
