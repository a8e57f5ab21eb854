#!/usr/bin/env bash
# Fails when clang-format (with the tree's .clang-format) would change any C++ file of the tree.
# Usage: tools/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
changed=0
while IFS= read -r -d '' f; do
  if ! clang-format --style=file "$f" | cmp -s - "$f"; then
    if [ "${1:-}" = --fix ]; then clang-format --style=file -i "$f"; else echo "format: $f"; fi
    changed=$((changed + 1))
  fi
done < <(git ls-files -z '*.cpp' '*.h')
if [ "${1:-}" != --fix ] && [ $changed -gt 0 ]; then
  echo "format: $changed files differ from .clang-format (tools/check-format.sh --fix)"; exit 1
fi
