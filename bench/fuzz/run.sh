#!/usr/bin/env bash
# The long fuzz run: every target for SECONDS (default 600) under the sanitizers, printing each
# target's executions, executions per second, coverage and findings.
# Usage: bench/fuzz/run.sh [SECONDS] [TARGET...]
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-600}; shift || true
"$root/tests/fuzz/run.sh" "$seconds" "$@"
status=$?
echo "fuzz findings left: $(find "$root/build/fuzz/findings" -type f 2>/dev/null | wc -l)"
exit $status
